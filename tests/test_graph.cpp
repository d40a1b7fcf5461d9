// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/window_fixture.h"

#include <QtTest>

using support::FakeServices;
using support::WindowFixture;

using Mode = WindowFixture::Mode;
using input::TermTexts;

namespace {
// Title of the boxes that refuse a parameter. Failures during the arithmetic carry the kind of
// error as their title instead.
const QString ParamTitle = QStringLiteral("Ошибка при задании параметров");

// Stops at the first pixel that differs from the background. An image without pixels gives false.
bool hasForeground(const QImage &image, const QColor &background)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) != background) {
                return true;
            }
        }
    }
    return false;
}
} // namespace

// Runs graphs through the whole window, from typed text to picture, label, focus and message box.
// The tests fall into three groups: graphs that succeed and return to the start mode, parameters
// refused before drawing, and arithmetic that overflows on the way. The last two must stay in
// graph mode and leave an earlier graph as it was, so their tests draw a good graph first and
// compare against it. The graph used for that, 100 over 12 periods at 0.05 with tax 0.2, has the
// largest sum 148.
class TestGraph : public QObject
{
    Q_OBJECT
private slots:
    void largestSum_data();
    void largestSum();
    void secondGraphReplacesTheFirst();
    void refusals_data();
    void refusals();
    void failureInsideTheSumKeepsGraphMode();
    void calculationAfterGraph();
    void drawingSurvivesHideAndShow();
    void modeChangesKeepLargestSum();
    void failingGraphLeavesTheLastOne_data();
    void failingGraphLeavesTheLastOne();
    void vertexBoundCountsExactly_data();
    void vertexBoundCountsExactly();
};

void TestGraph::largestSum_data()
{
    QTest::addColumn<TermTexts>("texts");
    QTest::addColumn<QString>("largest");
    // The sum at x periods is loan * (1 + x * rate * (1 - tax)), here 100 * (1 + 12 * 0.05 * 0.8)
    // = 148.
    QTest::newRow("rising, 12 periods") << TermTexts{.loanSum = "100",
                                                     .taxRate = "0.2",
                                                     .periods = "12",
                                                     .accrualRate = "0.05",
                                                     .step = "1"}
                                        << "148";
    // Steps of 3 reach 9 periods, where the sum is 136. The label shows 140, the sum at all 10
    // periods, although no step lands there.
    QTest::newRow("step 3 short of the end") << TermTexts{.loanSum = "100",
                                                          .taxRate = "0.2",
                                                          .periods = "10",
                                                          .accrualRate = "0.05",
                                                          .step = "3"}
                                             << "140";
    // 1000 * (1 + 0.1 * 0.87) = 1087, reached at the end of the period after steps that have no
    // exact binary value.
    QTest::newRow("step 0.1 over 1 period") << TermTexts{.loanSum = "1000",
                                                         .taxRate = "0.13",
                                                         .periods = "1",
                                                         .accrualRate = "0.1",
                                                         .step = "0.1"}
                                            << "1087";
    // A tax rate above 1 makes the sums fall: 1 - 13 = -12, so one period already gives 1000 * (1
    // - 120) = -119000. The largest sum is therefore the loan itself, at x = 0.
    QTest::newRow("falling sums") << TermTexts{.loanSum = "1000",
                                               .taxRate = "13",
                                               .periods = "3",
                                               .accrualRate = "10",
                                               .step = "1"}
                                  << "1000";
    // 0.4 periods count as 0, so the sum stays at 100; unrounded they would give 101.6.
    QTest::newRow("zero periods") << TermTexts{.loanSum = "100",
                                               .taxRate = "0.2",
                                               .periods = "0.4",
                                               .accrualRate = "0.05",
                                               .step = "1"}
                                  << "100";
    // The loan is 1e-61, far below the smallest single, so it becomes 0 and so does each sum. The
    // graph must still be drawn, although its scale has no height.
    QTest::newRow("every sum 0") << TermTexts{.loanSum = "." + QString(60, u'0') + "1",
                                              .taxRate = "0.2",
                                              .periods = "5",
                                              .accrualRate = "0.05",
                                              .step = "1"}
                                 << "0";
}

void TestGraph::largestSum()
{
    QFETCH(TermTexts, texts);
    QFETCH(QString, largest);
    WindowFixture w;
    // Taken before the graph, so that the comparison below shows that something was drawn.
    const QImage clear = w.picture()->canvas().image();
    w.graph(texts);
    QVERIFY(w.services.boxes.isEmpty());
    QCOMPARE(w.labels().Label11->text(), largest);
    QVERIFY(w.labels().Label12->isVisible());
    // Success leaves graph mode by itself and puts the focus on Command2, the button that starts
    // another graph.
    QCOMPARE(w.mode(), Mode::Start);
    QCOMPARE(w.focusName(), QStringLiteral("Command2"));
    QVERIFY(w.picture()->canvas().image() != clear);
    QVERIFY(w.picture()->accessibleDescription().contains(largest));
}

void TestGraph::secondGraphReplacesTheFirst()
{
    WindowFixture w;
    w.graph(
        {.loanSum = "100", .taxRate = "0.2", .periods = "12", .accrualRate = "0.05", .step = "1"});
    const QImage first = w.picture()->canvas().image();
    // The second graph falls where the first rises, so the two pictures are sure to differ.
    w.graph({.loanSum = "1000", .taxRate = "13", .periods = "3", .accrualRate = "10", .step = "1"});
    QCOMPARE(w.labels().Label11->text(), QStringLiteral("1000"));
    QVERIFY(w.picture()->canvas().image() != first);
    // Drawing the first graph again gives the first picture exactly: nothing of the
    // second one is left over.
    w.graph(
        {.loanSum = "100", .taxRate = "0.2", .periods = "12", .accrualRate = "0.05", .step = "1"});
    QCOMPARE(w.picture()->canvas().image(), first);
}

void TestGraph::refusals_data()
{
    QTest::addColumn<TermTexts>("texts");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("focus");
    const QString missing = QStringLiteral("Не заданы параметры для расчета");
    // With nothing filled in, the focus goes to the first field of the mode.
    QTest::newRow("all empty")
        << TermTexts{.loanSum = "", .taxRate = "", .periods = "", .accrualRate = "", .step = ""}
        << missing << "Text4";
    // Two values are missing, and the focus tells which was noticed first: Text7 holds the step.
    QTest::newRow("step is checked before the rate") << TermTexts{.loanSum = "100",
                                                                  .taxRate = "0.2",
                                                                  .periods = "12",
                                                                  .accrualRate = "",
                                                                  .step = ""}
                                                     << missing << "Text7";
    // A step of 0 is treated like one not given, with the same prompt, and not like one that is
    // too small.
    QTest::newRow("zero step") << TermTexts{.loanSum = "100",
                                            .taxRate = "0.2",
                                            .periods = "12",
                                            .accrualRate = "0.05",
                                            .step = "0"}
                               << missing << "Text7";
    // 32767 is the largest signed 16-bit number; the text for 40000 is a valid number but lies
    // above that limit.
    QTest::newRow("40000 periods") << TermTexts{.loanSum = "100",
                                                .taxRate = "0.2",
                                                .periods = "40000",
                                                .accrualRate = "0.05",
                                                .step = "1"}
                                   << "Число периодов должно быть не больше 32767"
                                   << "Text6";
    // 32767 / 0.0001 is about 328 million steps, above the bound of ten million. The prompt names
    // 32767 / 10000000 = 0.0032767 as the smallest step.
    QTest::newRow("step too small for the single sum")
        << TermTexts{.loanSum = "100",
                     .taxRate = "0.2",
                     .periods = "32767",
                     .accrualRate = "0.05",
                     .step = "0.0001"}
        << "Слишком малый шаг. Наименьший шаг для 32767 периодов: 0.0032767"
        << "Text7";
    // 1e-51 would be 0 as a single, yet it gets the prompt for a small step and not the one for a
    // missing value. For 1 period the plain quotient 0.0000001 is itself refused, so the prompt
    // names the next step up in seven significant digits.
    QTest::newRow("step below every single")
        << TermTexts{.loanSum = "100",
                     .taxRate = "0.2",
                     .periods = "1",
                     .accrualRate = "0.05",
                     .step = "." + QString(50, u'0') + "1"}
        << "Слишком малый шаг. Наименьший шаг для 1 периода: 0.0000001000001"
        << "Text7";
    // The genitive after «для»: 1, 21, 101 ... take the singular, 11 the plural.
    QTest::newRow("step too small for 11 periods")
        << TermTexts{.loanSum = "100",
                     .taxRate = "0.2",
                     .periods = "11",
                     .accrualRate = "0.05",
                     .step = "." + QString(50, u'0') + "1"}
        << "Слишком малый шаг. Наименьший шаг для 11 периодов: 0.0000011"
        << "Text7";
    // 21 / 10000000 is 0.0000021, and the prompt raises its seventh significant digit by one; for
    // 11 periods above, the quotient stands as it is.
    QTest::newRow("step too small for 21 periods")
        << TermTexts{.loanSum = "100",
                     .taxRate = "0.2",
                     .periods = "21",
                     .accrualRate = "0.05",
                     .step = "." + QString(50, u'0') + "1"}
        << "Слишком малый шаг. Наименьший шаг для 21 периода: 0.000002100001"
        << "Text7";
}

void TestGraph::refusals()
{
    QFETCH(TermTexts, texts);
    QFETCH(QString, prompt);
    QFETCH(QString, focus);
    WindowFixture w;
    // Gives the refusal something it could spoil: a picture, the sum 148 and a visible Label12.
    w.graph(
        {.loanSum = "100", .taxRate = "0.2", .periods = "12", .accrualRate = "0.05", .step = "1"});
    const QImage last = w.picture()->canvas().image();

    w.graph(texts);
    // Comparing the whole list also shows that the good graph raised no box and the refusal
    // exactly one.
    QCOMPARE(w.services.shown(), QStringList{FakeServices::box(
                                     prompt, platform::MsgBoxButtons::OkExclamation, ParamTitle)});
    // The box first, while the pressed "ОК" has the focus; then the field takes it.
    QCOMPARE(w.services.boxes.front().focusWhenShown, w.buttons().Command4);
    QCOMPARE(w.services.boxes.front().parent, w.form.get());
    QCOMPARE(w.focusName(), focus);
    QCOMPARE(w.mode(), Mode::Graph);
    QCOMPARE(w.services.ends, 0);
    // The last graph stays, with its largest sum.
    QCOMPARE(w.picture()->canvas().image(), last);
    QCOMPARE(w.labels().Label11->text(), QStringLiteral("148"));
    QVERIFY(w.labels().Label12->isVisible());
}

void TestGraph::failureInsideTheSumKeepsGraphMode()
{
    WindowFixture w;
    // The loan is 1e30 and the rate 1e9. At 0.5 periods the sum is about 2.5e38, which still fits
    // a single; at 1 period it is about 5e38, past the limit of about 3.4e38.
    w.graph({.loanSum = "1" + QString(30, u'0'),
             .taxRate = "0.5",
             .periods = "1",
             .accrualRate = "1" + QString(9, u'0'),
             .step = "0.5"});
    QCOMPARE(w.services.shown(),
             QStringList{FakeServices::box(QStringLiteral("Ошибка при вычислении!"),
                                           platform::MsgBoxButtons::OkOnly,
                                           QStringLiteral("Переполнение"))});
    QCOMPARE(w.mode(), Mode::Graph);
    // No graph came before this one, so there is no earlier sum to keep and the label stays empty.
    QVERIFY(w.labels().Label11->text().isEmpty());
    QVERIFY(!w.labels().Label12->isVisible());
    QCOMPARE(w.services.ends, 0);
    QCOMPARE(w.services.boxes.front().focusWhenShown, w.buttons().Command4);
    QCOMPARE(w.focusName(), QStringLiteral("Text4"));
    // The text is selected as well as focused, so typing replaces the value that overflowed.
    QCOMPARE(w.textBoxes().Text4->selectedText(), "1" + QString(30, u'0'));
}

void TestGraph::calculationAfterGraph()
{
    WindowFixture w;
    const QImage clear = w.picture()->canvas().image();
    w.graph(
        {.loanSum = "100", .taxRate = "0.2", .periods = "12", .accrualRate = "0.05", .step = "1"});
    // Makes sure the graph left marks on the canvas; otherwise finding it clear after the
    // calculation would prove nothing.
    QVERIFY(hasForeground(w.picture()->canvas().image(),
                          w.picture()->palette().color(QPalette::Button)));
    w.calculate({.loanSum = "1000", .taxRate = "0.13", .periods = "3", .accrualRate = "0.1"});
    QCOMPARE(w.picture()->canvas().image(), clear);
    QVERIFY(w.picture()->accessibleDescription().isEmpty());
    // The calculation wipes the picture and its description but leaves the largest sum on show.
    QCOMPARE(w.labels().Label11->text(), QStringLiteral("148"));
    QVERIFY(w.labels().Label12->isVisible());
}

void TestGraph::drawingSurvivesHideAndShow()
{
    WindowFixture w;
    w.graph(
        {.loanSum = "100", .taxRate = "0.2", .periods = "12", .accrualRate = "0.05", .step = "1"});
    const QImage drawn = w.picture()->canvas().image();
    w.form->showMinimized();
    w.form->hide();
    w.form->showNormal();
    // Showing a window is asynchronous, so the test waits for it to be exposed before it grabs the
    // picture.
    QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
    QCOMPARE(w.picture()->canvas().image(), drawn);
    // What is on screen comes from the kept drawing.
    const QImage onScreen = w.picture()->grab().toImage();
    // grab() takes in the picture's border, while the canvas covers just the area inside it, so
    // the border is cut off before comparing.
    const QRect inner = w.picture()->contentsRect();
    // QImage treats images of different formats as unequal, so both sides are converted to one
    // format.
    QCOMPARE(onScreen.copy(inner).convertToFormat(QImage::Format_RGB32),
             drawn.convertToFormat(QImage::Format_RGB32));
}

void TestGraph::modeChangesKeepLargestSum()
{
    WindowFixture w;
    w.graph(
        {.loanSum = "100", .taxRate = "0.2", .periods = "10", .accrualRate = "0.05", .step = "3"});
    WindowFixture::click(w.buttons().Command1);
    // Command2 is disabled in calculation mode, so the window has to return to the start mode
    // before the click.
    w.form->ReturnToStartMode();
    WindowFixture::click(w.buttons().Command2);
    QCOMPARE(w.labels().Label11->text(), QStringLiteral("140"));
    QVERIFY(w.labels().Label12->isVisible());
}

void TestGraph::failingGraphLeavesTheLastOne_data()
{
    QTest::addColumn<TermTexts>("texts");
    QTest::addColumn<QString>("title");
    const QString huge = "1" + QString(30, u'0');
    const QString billion = "1" + QString(9, u'0');
    // With step 1 the vertices are 0 and 1. The first sum is 1e30 and fits; the second, about
    // 5e38, does not.
    QTest::newRow("overflow at the number of periods") << TermTexts{.loanSum = huge,
                                                                    .taxRate = "0.5",
                                                                    .periods = "1",
                                                                    .accrualRate = billion,
                                                                    .step = "1"}
                                                       << "Переполнение";
    // Here 1 - 3 = -2, so the sum at 0.5 periods is about -1e39. The largest sum, 1e30 at x = 0,
    // is a valid single, and the overflow lies on the negative side.
    QTest::newRow("overflow of a falling sum, step 0.5") << TermTexts{.loanSum = huge,
                                                                      .taxRate = "3",
                                                                      .periods = "1",
                                                                      .accrualRate = billion,
                                                                      .step = "0.5"}
                                                         << "Переполнение";
}

void TestGraph::failingGraphLeavesTheLastOne()
{
    QFETCH(TermTexts, texts);
    QFETCH(QString, title);
    WindowFixture w;
    w.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
    w.graph(
        {.loanSum = "100", .taxRate = "0.2", .periods = "12", .accrualRate = "0.05", .step = "1"});
    const QImage last = w.picture()->canvas().image();
    const QString description = w.picture()->accessibleDescription();
    const QRect inner = w.picture()->contentsRect();
    // What the widget paints is kept beside the canvas image, so the test can tell a changed
    // drawing from one that was merely repainted wrongly.
    const QImage shown = w.picture()->grab().toImage().copy(inner);

    w.graph(texts);
    QCOMPARE(w.services.shown(),
             QStringList{FakeServices::box(QStringLiteral("Ошибка при вычислении!"),
                                           platform::MsgBoxButtons::OkOnly, title)});
    QCOMPARE(w.mode(), Mode::Graph);
    QCOMPARE(w.services.ends, 0);
    QCOMPARE(w.picture()->canvas().image(), last);
    // An unfinished drawing must not reach the screen either, even if the canvas has its old image
    // back.
    QCOMPARE(w.picture()->grab().toImage().copy(inner), shown);
    QCOMPARE(w.labels().Label11->text(), QStringLiteral("148"));
    QVERIFY(w.labels().Label12->isVisible());
    QCOMPARE(w.picture()->accessibleDescription(), description);
}

void TestGraph::vertexBoundCountsExactly_data()
{
    QTest::addColumn<TermTexts>("texts");
    QTest::addColumn<bool>("drawn");
    // Both steps divide their periods ten million times; summed in double, the first
    // overshoots 7 at the last vertex the division counts, the second lands on 1 there.
    QTest::newRow("exactly ten million vertices") << TermTexts{.loanSum = "100",
                                                               .taxRate = "0.2",
                                                               .periods = "7",
                                                               .accrualRate = "0.05",
                                                               .step = "0.0000007"}
                                                  << true;
    // One vertex more than the bound, since the sum has not passed 1 when the division's count is
    // used up.
    QTest::newRow("ten million and one") << TermTexts{.loanSum = "100",
                                                      .taxRate = "0.2",
                                                      .periods = "1",
                                                      .accrualRate = "0.05",
                                                      .step = "0.0000001"}
                                         << false;
}

void TestGraph::vertexBoundCountsExactly()
{
    QFETCH(TermTexts, texts);
    QFETCH(bool, drawn);
    WindowFixture w;
    w.graph(texts);
    if (drawn) {
        // Drawing ten million vertices must end like any other graph, without a box and back in
        // the start mode.
        QVERIFY(w.services.boxes.isEmpty());
        QCOMPARE(w.mode(), Mode::Start);
        QVERIFY(!w.labels().Label11->text().isEmpty());
    } else {
        // The suggested step differs from the refused 0.0000001 in the seventh significant digit,
        // just enough to get back within the bound.
        QCOMPARE(
            w.services.shown(),
            QStringList{FakeServices::box(
                QStringLiteral("Слишком малый шаг. Наименьший шаг для 1 периода: 0.0000001000001"),
                platform::MsgBoxButtons::OkExclamation, ParamTitle)});
        QCOMPARE(w.mode(), Mode::Graph);
        QCOMPARE(w.focusName(), QStringLiteral("Text7"));
    }
}

// The generated main() creates the QApplication that the window and its grabs depend on.
QTEST_MAIN(TestGraph)
#include "test_graph.moc"
