// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/window_fixture.h"

#include <QtTest>

using Mode = WindowFixture::Mode;

namespace {
const QString ParamTitle = QStringLiteral("Ошибка при задании параметров");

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
    QTest::addColumn<QStringList>("texts"); // Text4, Text5, Text6, Text10, Text7
    QTest::addColumn<QString>("largest");
    QTest::newRow("rising, 12 periods") << QStringList{"100", "0.2", "12", "0.05", "1"} << "148";
    QTest::newRow("step 3 short of the end")
        << QStringList{"100", "0.2", "10", "0.05", "3"} << "140";
    QTest::newRow("step 0.1 over 1 period")
        << QStringList{"1000", "0.13", "1", "0.1", "0.1"} << "1087";
    QTest::newRow("falling sums") << QStringList{"1000", "13", "3", "10", "1"} << "1000";
    QTest::newRow("zero periods") << QStringList{"100", "0.2", "0.4", "0.05", "1"} << "100";
    QTest::newRow("every sum 0") << QStringList{"." + QString(60, u'0') + "1", "0.2", "5", "0.05",
                                                "1"}
                                 << "0";
}

void TestGraph::largestSum()
{
    QFETCH(QStringList, texts);
    QFETCH(QString, largest);
    WindowFixture w;
    const QImage clear = w.picture()->image();
    w.graph(texts[0], texts[1], texts[2], texts[3], texts[4]);
    QVERIFY(w.services.boxes.isEmpty());
    QCOMPARE(w.labels().Label11->text(), largest);
    QVERIFY(w.labels().Label12->isVisible());
    QCOMPARE(w.mode(), Mode::Start);
    QCOMPARE(w.focusName(), QStringLiteral("Command2"));
    QVERIFY(w.picture()->image() != clear);
    QVERIFY(w.picture()->accessibleDescription().contains(largest));
}

void TestGraph::secondGraphReplacesTheFirst()
{
    WindowFixture w;
    w.graph(QStringLiteral("100"), QStringLiteral("0.2"), QStringLiteral("12"),
            QStringLiteral("0.05"), QStringLiteral("1"));
    const QImage first = w.picture()->image();
    w.graph(QStringLiteral("1000"), QStringLiteral("13"), QStringLiteral("3"), QStringLiteral("10"),
            QStringLiteral("1"));
    QCOMPARE(w.labels().Label11->text(), QStringLiteral("1000"));
    QVERIFY(w.picture()->image() != first);
    // Drawing the first graph again gives the first picture exactly: nothing of the
    // second one is left over.
    w.graph(QStringLiteral("100"), QStringLiteral("0.2"), QStringLiteral("12"),
            QStringLiteral("0.05"), QStringLiteral("1"));
    QCOMPARE(w.picture()->image(), first);
}

void TestGraph::refusals_data()
{
    QTest::addColumn<QStringList>("texts"); // Text4, Text5, Text6, Text10, Text7
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("focus");
    const QString missing = QStringLiteral("Не заданы параметры для расчета");
    QTest::newRow("all empty") << QStringList{"", "", "", "", ""} << missing << "Text4";
    QTest::newRow("step is checked before the rate")
        << QStringList{"100", "0.2", "12", "", ""} << missing << "Text7";
    QTest::newRow("zero step") << QStringList{"100", "0.2", "12", "0.05", "0"} << missing
                               << "Text7";
    QTest::newRow("40000 periods") << QStringList{"100", "0.2", "40000", "0.05", "1"}
                                   << "Число периодов должно быть не больше 32767"
                                   << "Text6";
    QTest::newRow("step too small for the single sum")
        << QStringList{"100", "0.2", "32767", "0.05", "0.0001"}
        << "Слишком малый шаг. Наименьший шаг для 32767 периодов: 0.0032767"
        << "Text7";
    QTest::newRow("step below every single")
        << QStringList{"100", "0.2", "1", "0.05", "." + QString(50, u'0') + "1"}
        << "Слишком малый шаг. Наименьший шаг для 1 периода: 0.0000001000001"
        << "Text7";
    // The genitive after «для»: 1, 21, 101 ... take the singular, 11 the plural.
    QTest::newRow("step too small for 11 periods")
        << QStringList{"100", "0.2", "11", "0.05", "." + QString(50, u'0') + "1"}
        << "Слишком малый шаг. Наименьший шаг для 11 периодов: 0.0000011"
        << "Text7";
    QTest::newRow("step too small for 21 periods")
        << QStringList{"100", "0.2", "21", "0.05", "." + QString(50, u'0') + "1"}
        << "Слишком малый шаг. Наименьший шаг для 21 периода: 0.000002100001"
        << "Text7";
}

void TestGraph::refusals()
{
    QFETCH(QStringList, texts);
    QFETCH(QString, prompt);
    QFETCH(QString, focus);
    WindowFixture w;
    w.graph(QStringLiteral("100"), QStringLiteral("0.2"), QStringLiteral("12"),
            QStringLiteral("0.05"), QStringLiteral("1"));
    const QImage last = w.picture()->image();

    w.graph(texts[0], texts[1], texts[2], texts[3], texts[4]);
    QCOMPARE(w.services.shown(), QStringList{FakeServices::box(
                                     prompt, platform::MsgBoxButtons::OkExclamation, ParamTitle)});
    // The box first, while the pressed "ОК" has the focus; then the field takes it.
    QCOMPARE(w.services.boxes.front().focusWhenShown, w.buttons().Command4);
    QCOMPARE(w.services.boxes.front().parent, w.form.get());
    QCOMPARE(w.focusName(), focus);
    QCOMPARE(w.mode(), Mode::Graph);
    QCOMPARE(w.services.ends, 0);
    // The last graph stays, with its largest sum.
    QCOMPARE(w.picture()->image(), last);
    QCOMPARE(w.labels().Label11->text(), QStringLiteral("148"));
    QVERIFY(w.labels().Label12->isVisible());
}

void TestGraph::failureInsideTheSumKeepsGraphMode()
{
    WindowFixture w;
    w.graph("1" + QString(30, u'0'), QStringLiteral("0.5"), QStringLiteral("1"),
            "1" + QString(9, u'0'), QStringLiteral("0.5"));
    QCOMPARE(w.services.shown(),
             QStringList{FakeServices::box(QStringLiteral("Ошибка при вычислении!"),
                                           platform::MsgBoxButtons::OkOnly,
                                           QStringLiteral("Переполнение"))});
    QCOMPARE(w.mode(), Mode::Graph);
    QVERIFY(w.labels().Label11->text().isEmpty());
    QVERIFY(!w.labels().Label12->isVisible());
    QCOMPARE(w.services.ends, 0);
    QCOMPARE(w.services.boxes.front().focusWhenShown, w.buttons().Command4);
    QCOMPARE(w.focusName(), QStringLiteral("Text4"));
    QCOMPARE(w.textBoxes().Text4->selectedText(), "1" + QString(30, u'0'));
}

void TestGraph::calculationAfterGraph()
{
    WindowFixture w;
    const QImage clear = w.picture()->image();
    w.graph(QStringLiteral("100"), QStringLiteral("0.2"), QStringLiteral("12"),
            QStringLiteral("0.05"), QStringLiteral("1"));
    QVERIFY(hasForeground(w.picture()->image(), w.picture()->palette().color(QPalette::Button)));
    w.calculate(QStringLiteral("1000"), QStringLiteral("0.13"), QStringLiteral("3"),
                QStringLiteral("0.1"));
    QCOMPARE(w.picture()->image(), clear);
    QVERIFY(w.picture()->accessibleDescription().isEmpty());
    QCOMPARE(w.labels().Label11->text(), QStringLiteral("148"));
    QVERIFY(w.labels().Label12->isVisible());
}

void TestGraph::drawingSurvivesHideAndShow()
{
    WindowFixture w;
    w.graph(QStringLiteral("100"), QStringLiteral("0.2"), QStringLiteral("12"),
            QStringLiteral("0.05"), QStringLiteral("1"));
    const QImage drawn = w.picture()->image();
    w.form->showMinimized();
    w.form->hide();
    w.form->showNormal();
    QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
    QCOMPARE(w.picture()->image(), drawn);
    // What is on screen comes from the kept drawing.
    const QImage onScreen = w.picture()->grab().toImage();
    const QRect inner = w.picture()->contentsRect();
    QCOMPARE(onScreen.copy(inner).convertToFormat(QImage::Format_RGB32),
             drawn.convertToFormat(QImage::Format_RGB32));
}

void TestGraph::modeChangesKeepLargestSum()
{
    WindowFixture w;
    w.graph(QStringLiteral("100"), QStringLiteral("0.2"), QStringLiteral("10"),
            QStringLiteral("0.05"), QStringLiteral("3"));
    WindowFixture::click(w.buttons().Command1);
    w.form->ReturnToStartMode();
    WindowFixture::click(w.buttons().Command2);
    QCOMPARE(w.labels().Label11->text(), QStringLiteral("140"));
    QVERIFY(w.labels().Label12->isVisible());
}

void TestGraph::failingGraphLeavesTheLastOne_data()
{
    QTest::addColumn<QStringList>("texts"); // Text4, Text5, Text6, Text10, Text7
    QTest::addColumn<QString>("title");
    const QString huge = "1" + QString(30, u'0');
    const QString billion = "1" + QString(9, u'0');
    QTest::newRow("overflow at the number of periods")
        << QStringList{huge, "0.5", "1", billion, "1"} << "Переполнение";
    QTest::newRow("overflow of a falling sum, step 0.5")
        << QStringList{huge, "3", "1", billion, "0.5"} << "Переполнение";
}

void TestGraph::failingGraphLeavesTheLastOne()
{
    QFETCH(QStringList, texts);
    QFETCH(QString, title);
    WindowFixture w;
    w.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
    w.graph(QStringLiteral("100"), QStringLiteral("0.2"), QStringLiteral("12"),
            QStringLiteral("0.05"), QStringLiteral("1"));
    const QImage last = w.picture()->image();
    const QString description = w.picture()->accessibleDescription();
    const QRect inner = w.picture()->contentsRect();
    const QImage shown = w.picture()->grab().toImage().copy(inner);

    w.graph(texts[0], texts[1], texts[2], texts[3], texts[4]);
    QCOMPARE(w.services.shown(),
             QStringList{FakeServices::box(QStringLiteral("Ошибка при вычислении!"),
                                           platform::MsgBoxButtons::OkOnly, title)});
    QCOMPARE(w.mode(), Mode::Graph);
    QCOMPARE(w.services.ends, 0);
    QCOMPARE(w.picture()->image(), last);
    QCOMPARE(w.picture()->grab().toImage().copy(inner), shown);
    QCOMPARE(w.labels().Label11->text(), QStringLiteral("148"));
    QVERIFY(w.labels().Label12->isVisible());
    QCOMPARE(w.picture()->accessibleDescription(), description);
}

void TestGraph::vertexBoundCountsExactly_data()
{
    QTest::addColumn<QStringList>("texts"); // Text4, Text5, Text6, Text10, Text7
    QTest::addColumn<bool>("drawn");
    // Both steps divide their periods ten million times; summed in double, the first
    // overshoots 7 at the last vertex the division counts, the second lands on 1 there.
    QTest::newRow("exactly ten million vertices")
        << QStringList{"100", "0.2", "7", "0.05", "0.0000007"} << true;
    QTest::newRow("ten million and one")
        << QStringList{"100", "0.2", "1", "0.05", "0.0000001"} << false;
}

void TestGraph::vertexBoundCountsExactly()
{
    QFETCH(QStringList, texts);
    QFETCH(bool, drawn);
    WindowFixture w;
    w.graph(texts[0], texts[1], texts[2], texts[3], texts[4]);
    if (drawn) {
        QVERIFY(w.services.boxes.isEmpty());
        QCOMPARE(w.mode(), Mode::Start);
        QVERIFY(!w.labels().Label11->text().isEmpty());
    } else {
        QCOMPARE(
            w.services.shown(),
            QStringList{FakeServices::box(
                QStringLiteral("Слишком малый шаг. Наименьший шаг для 1 периода: 0.0000001000001"),
                platform::MsgBoxButtons::OkExclamation, ParamTitle)});
        QCOMPARE(w.mode(), Mode::Graph);
        QCOMPARE(w.focusName(), QStringLiteral("Text7"));
    }
}

QTEST_MAIN(TestGraph)
#include "test_graph.moc"
