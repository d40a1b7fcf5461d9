// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/window_fixture.h"

#include <QAccessible>
#include <QRegularExpression>
#include <QToolTip>
#include <QtTest>

using support::FakeServices;
using support::WindowFixture;

using Mode = WindowFixture::Mode;
using input::TermTexts;

namespace {

// One prompt serves every sum failure in this file. Overflow and invalid operation differ only in
// the box's title, so the tests compare the whole box and not the prompt alone.
const QString SumPrompt = QStringLiteral("Ошибка при вычислении!");

// The numbers a hint gives as examples, in the order it gives them.
QStringList examplesIn(const QString &hint)
{
    QStringList numbers;
    // The fraction part needs a digit after its point, so a full stop that ends a sentence is left
    // out: "13 % — это 0.13." gives "13" and "0.13", not "0.13.". A decimal comma would split one
    // number into two.
    const QRegularExpression number(QStringLiteral("\\d+(\\.\\d+)?"));
    for (const QRegularExpressionMatch &m : number.globalMatch(hint)) {
        numbers << m.captured();
    }
    return numbers;
}

} // namespace

// Checks what the window tells a user before and after a mistake: the hints on its entry fields,
// where the focus lands once a sum has failed, and the step that a refusal proposes. Each test
// drives a fresh window through key presses and clicks, so no text or mode passes from one row to
// the next. Qt Test calls a slot once for each row of the slot with the same name and the suffix
// _data.
class TestWindowHints : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void fieldHints_data();
    void fieldHints();
    void everyEntryFieldHasAHint();
    void focusAfterSumFailure_data();
    void focusAfterSumFailure();
    void tinyStepNamesOneThatWorks_data();
    void tinyStepNamesOneThatWorks();
};

// Runs once before the other slots, so each window is built under this default. Russian writes
// decimals with a comma: a hint formatted through the locale would say "0,13" and fail the rows
// that look for "0.13".
void TestWindowHints::initTestCase()
{
    // The examples are written with a point whatever the user's locale.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
}

void TestWindowHints::fieldHints_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QString>("says"); // a part of the hint that prevents the mistake
    // The space before the percent sign is a no-break one, and the match is exact, so an ordinary
    // space in the hint would fail here.
    const QString fraction = QStringLiteral("Доля, а не проценты: 13\u00a0% — это 0.13.");
    const QString point = QStringLiteral("Только цифры и точка");
    QTest::newRow("loan sum") << "Text1" << Mode::Calculation << point;
    QTest::newRow("tax rate") << "Text2" << Mode::Calculation << fraction;
    QTest::newRow("periods") << "Text3" << Mode::Calculation << QStringLiteral("до 32767");
    QTest::newRow("accrual rate") << "Text9" << Mode::Calculation << fraction;
    QTest::newRow("graph loan sum") << "Text4" << Mode::Graph << point;
    QTest::newRow("graph tax rate") << "Text5" << Mode::Graph << fraction;
    QTest::newRow("graph periods") << "Text6" << Mode::Graph << QStringLiteral("до 32767");
    QTest::newRow("graph accrual rate") << "Text10" << Mode::Graph << fraction;
    QTest::newRow("step") << "Text7" << Mode::Graph << QStringLiteral("в периодах");
}

// The hint shows on hovering the field, a screen reader reads it as the field's
// description beside its caption, and every example it gives is a text the field keeps.
void TestWindowHints::fieldHints()
{
    QFETCH(QString, field);
    QFETCH(Mode, mode);
    QFETCH(QString, says);
    WindowFixture w;
    w.enterMode(mode);
    // The row's text is matched against the object name. A wrong name gives null, which is checked
    // before the box is used.
    auto *box = w.form->findChild<platform::TextBox *>(field);
    QVERIFY(box != nullptr);
    const QString hint = box->toolTip();
    QVERIFY2(hint.contains(says), qPrintable(hint));

    // The event is sent directly, so the test does not wait out the hover delay. It carries the
    // same point twice, in the field's coordinates and in the screen's.
    QHelpEvent hover(QEvent::ToolTip, box->rect().center(), box->mapToGlobal(box->rect().center()));
    QCoreApplication::sendEvent(box, &hover);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), hint);
    QToolTip::hideText();

    QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(box);
    QVERIFY(reader != nullptr);
    QCOMPARE(reader->text(QAccessible::Description), hint);
    // Equality alone would pass if both names were empty, hence the check that follows it.
    QCOMPARE(reader->text(QAccessible::Name), box->accessibleName());
    QVERIFY(!reader->text(QAccessible::Name).isEmpty());

    const QStringList examples = examplesIn(hint);
    // With no examples the loop below would run zero times and pass without having tested a thing.
    QVERIFY(!examples.isEmpty());
    for (const QString &example : examples) {
        WindowFixture::type(box, example);
        QCOMPARE(box->text(), example);
    }
}

// Every entry field of both frames has a hint; the result box, which takes no entry, has none.
void TestWindowHints::everyEntryFieldHasAHint()
{
    WindowFixture w;
    QList<platform::TextBox *> entryFields;
    for (const app::Form1::ModeGroup *mode : w.form->modeGroups()) {
        for (const app::Form1::EntryField &entry : mode->fields) {
            entryFields << entry.field;
        }
    }
    const QList<platform::TextBox *> all = w.form->findChildren<platform::TextBox *>();
    // The one extra box is the result box. The loop below could not notice a further box outside
    // the mode groups if it had no hint, but this count does.
    QCOMPARE(all.size(), entryFields.size() + 1);
    for (platform::TextBox *field : all) {
        // Compares two truth values, so it fails both for an entry field without a hint and for
        // another box that has one.
        QCOMPARE(field->toolTip().isEmpty(), !entryFields.contains(field));
    }
}

void TestWindowHints::focusAfterSumFailure_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<TermTexts>("texts");
    QTest::addColumn<QString>("title");
    // This is 1e30, and the rate beside it is 1e9. Each fits a single-precision number, but their
    // product, 1e39, is over the limit of about 3.4e38.
    const QString big = "1" + QString(30, u'0');
    // 1e400 lies beyond the largest finite double, about 1.8e308.
    const QString infinite = "1" + QString(400, u'0');
    QTest::newRow("calculation overflow") << Mode::Calculation
                                          << TermTexts{.loanSum = big,
                                                       .taxRate = "0.5",
                                                       .periods = "1",
                                                       .accrualRate = "1" + QString(9, u'0')}
                                          << QStringLiteral("Переполнение");
    QTest::newRow("calculation invalid operation") << Mode::Calculation
                                                   << TermTexts{.loanSum = "1000",
                                                                .taxRate = "0.13",
                                                                .periods = "0.5",
                                                                .accrualRate = infinite}
                                                   << QStringLiteral("Недопустимая операция");
    QTest::newRow("graph overflow") << Mode::Graph
                                    << TermTexts{.loanSum = big,
                                                 .taxRate = "0.5",
                                                 .periods = "1",
                                                 .accrualRate = "1" + QString(9, u'0'),
                                                 .step = "0.5"}
                                    << QStringLiteral("Переполнение");
    QTest::newRow("graph invalid operation") << Mode::Graph
                                             << TermTexts{.loanSum = "1000",
                                                          .taxRate = "0.13",
                                                          .periods = "0.5",
                                                          .accrualRate = infinite,
                                                          .step = "1"}
                                             << QStringLiteral("Недопустимая операция");
}

// After the box the user types the correction at once: the first field of the frame has the
// focus and its text is selected, so the digits replace it; Enter then walks on as usual.
void TestWindowHints::focusAfterSumFailure()
{
    QFETCH(Mode, mode);
    QFETCH(TermTexts, texts);
    QFETCH(QString, title);
    WindowFixture w;
    const bool graph = mode == Mode::Graph;
    if (graph) {
        w.fillGraph(texts);
    } else {
        w.fillCalculation(texts);
    }
    platform::CommandButton *ok = graph ? w.buttons().Command4 : w.buttons().Command3;
    platform::TextBox *first = graph ? w.textBoxes().Text4 : w.textBoxes().Text1;
    platform::TextBox *second = graph ? w.textBoxes().Text5 : w.textBoxes().Text2;
    // Enter on the last field, as a keyboard user reaches "ОК", then Space presses it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Space goes to this button next, so the walk by Enter must really have ended here.
    QCOMPARE(QApplication::focusWidget(), ok);
    QTest::keyClick(ok, Qt::Key_Space);

    // The whole list is compared, so a second box would fail as well as a wrong title.
    QCOMPARE(w.services.shown(),
             QStringList{FakeServices::box(SumPrompt, platform::MsgBoxButtons::OkOnly, title)});
    // The box first, while "ОК" still has the focus; only then does the field take it.
    QCOMPARE(w.services.boxes.front().focusWhenShown, ok);
    QCOMPARE(QApplication::focusWidget(), first);
    QCOMPARE(first->selectedText(), texts.loanSum);
    QCOMPARE(w.mode(), mode);
    QCOMPARE(w.services.ends, 0);

    // These keys go in without selecting anything first, so "7" can stand alone only if the
    // failure left the old text selected.
    WindowFixture::keys(first, QStringLiteral("7"));
    QCOMPARE(first->text(), QStringLiteral("7"));
    QTest::keyClick(first, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), second);
    QCOMPARE(w.services.boxes.size(), 1);
}

// The word depends on the ending of the count: 1 and 21 take "периода", while 11, 111 and 211 end
// in 11 and take the plural despite their last digit.
void TestWindowHints::tinyStepNamesOneThatWorks_data()
{
    QTest::addColumn<QString>("periodsText"); // Text6
    QTest::addColumn<QString>("named");       // the number of periods the refusal names
    QTest::addColumn<QString>("word");
    QTest::newRow("32767 periods") << "32767"
                                   << "32767" << QStringLiteral("периодов");
    QTest::newRow("1 period: the longest figure") << "1"
                                                  << "1" << QStringLiteral("периода");
    QTest::newRow("21 takes the singular") << "21"
                                           << "21" << QStringLiteral("периода");
    // The refusal names the whole count used, 2, and not the text typed.
    QTest::newRow("2.5 periods count 2") << "2.5"
                                         << "2" << QStringLiteral("периодов");
    QTest::newRow("11 takes the plural") << "11"
                                         << "11" << QStringLiteral("периодов");
    QTest::newRow("111 takes the plural") << "111"
                                          << "111" << QStringLiteral("периодов");
    QTest::newRow("211 takes the plural") << "211"
                                          << "211" << QStringLiteral("периодов");
}

// The refusal keeps its first sentence and names the smallest step; typed into the step field
// as shown, that step draws the graph, and one unit less in its last digit is refused again.
void TestWindowHints::tinyStepNamesOneThatWorks()
{
    QFETCH(QString, periodsText);
    QFETCH(QString, named);
    QFETCH(QString, word);
    WindowFixture w;
    // Even a single period would need 1e12 steps of this size, so the row with the fewest periods
    // is refused too.
    const QString tiny = QStringLiteral("0.000000000001");
    w.graph({.loanSum = "100",
             .taxRate = "0.2",
             .periods = periodsText,
             .accrualRate = "0.05",
             .step = tiny});
    QCOMPARE(w.services.boxes.size(), 1);
    const QString prompt = w.services.boxes.front().prompt;
    // Anchored at both ends, so extra wording fails. The groups are the count, its word and the
    // step.
    const QRegularExpressionMatch parts =
        QRegularExpression(QStringLiteral("^Слишком малый шаг\\. Наименьший шаг для (\\d+) "
                                          "(\\S+): ([0-9.]+)$"))
            .match(prompt);
    QVERIFY2(parts.hasMatch(), qPrintable(prompt));
    QCOMPARE(parts.captured(1), named);
    QCOMPARE(parts.captured(2), word);
    const QString shown = parts.captured(3);
    QCOMPARE(w.focusName(), QStringLiteral("Text7"));

    // Only the step is replaced; the other four texts stay from the refused attempt.
    WindowFixture::type(w.textBoxes().Text7, shown);
    QCOMPARE(w.textBoxes().Text7->text(), shown);
    WindowFixture::click(w.buttons().Command4);
    QCOMPARE(w.services.boxes.size(), 1);
    // A drawn graph returns the window to its start mode, whereas a refusal stays in the graph
    // frame.
    QCOMPARE(w.mode(), Mode::Start);
    QVERIFY(!w.labels().Label11->text().isEmpty());

    QString below = shown;
    // Lowers the last character's code by one, as "0.0012" would become "0.0011". This needs a
    // last digit from 1 to 9, since the character before "0" is not a digit, and a figure that is
    // not a lone 1, which would become zero.
    below.back() = QChar(below.back().unicode() - 1);
    // Drawing left the graph frame, so it is entered again; the periods typed earlier must still
    // be there.
    WindowFixture::click(w.buttons().Command2);
    WindowFixture::type(w.textBoxes().Text7, below);
    WindowFixture::click(w.buttons().Command4);
    QCOMPARE(w.services.boxes.size(), 2);
    // The same prompt again: the step it names follows from the periods, not from the step that
    // was refused.
    QCOMPARE(w.services.boxes.back().prompt, prompt);
    QCOMPARE(w.mode(), Mode::Graph);
}

// Widgets, focus and tool tips need a full QApplication, which this macro creates.
QTEST_MAIN(TestWindowHints)
#include "test_window_hints.moc"
