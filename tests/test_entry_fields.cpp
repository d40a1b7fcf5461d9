// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/window_fixture.h"

#include <QClipboard>
#include <QtTest>

using support::WindowFixture;

// Drives the window's line edits with key events, clipboard pastes and direct assignment, then
// checks what text is left and where Enter takes the focus. Every test builds its own
// WindowFixture, so no field text or mode passes from one row to the next; the clipboard lies
// outside the window, so a test that pastes sets it first. The entry fields must hold digits and
// points only, while Text8 takes anything. The Enter tests follow the focus from field to field
// onto Command3 or Command4, where a fresh Enter presses the button and an auto-repeated one must
// not.
class TestEntryFields : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs each slot with its table by name: typing_data fills the rows, then typing runs
    // once for each. Renaming one without the other leaves QFETCH with no data to fetch.
    void typing_data();
    void typing();
    void pasting_data();
    void pasting();
    void programAssignmentIsFiltered();
    void everyEntryFieldFilters();
    void resultBoxTakesAnyText();
    void resultBoxHasNoLengthLimit();
    void enterChain_data();
    void enterChain();
    void enterWithModifiers_data();
    void enterWithModifiers();
    void enterOnOkPressesIt();
    void autoRepeatedEnterOnOkPressesNothing_data();
    void autoRepeatedEnterOnOkPressesNothing();
    void enterElsewherePressesNothing();
};

// Key by key, as typed into Text1: each change is judged on its own.
void TestEntryFields::typing_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("12.5") << QStringLiteral("12.5") << QStringLiteral("12.5");
    QTest::newRow("007") << QStringLiteral("007") << QStringLiteral("007");
    QTest::newRow("lone point") << QStringLiteral(".") << QStringLiteral(".");
    // The filter looks at characters, not at whether the whole is a number, so a second point is
    // kept here, as the lone point is above.
    QTest::newRow("1.2.3") << QStringLiteral("1.2.3") << QStringLiteral("1.2.3");
    QTest::newRow("a after 123 empties") << QStringLiteral("123a") << QString();
    // The a turns 12 into 12a, which empties the field; 3 and 4 then land in an empty field and
    // give 34. Neither the earlier 12 nor the a comes back.
    QTest::newRow("typing goes on after the emptying")
        << QStringLiteral("12a34") << QStringLiteral("34");
    QTest::newRow("comma") << QStringLiteral("1,") << QString();
    // The minus is refused even as the first character, so a negative number cannot be begun.
    QTest::newRow("leading minus") << QStringLiteral("-") << QString();
    QTest::newRow("space") << QStringLiteral("5 ") << QString();
    QTest::newRow("exponent") << QStringLiteral("1e") << QString();
    QTest::newRow("cyrillic letter") << QStringLiteral("1ж") << QString();
}

void TestEntryFields::typing()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    WindowFixture w;
    WindowFixture::click(w.buttons().Command1);
    // QTest::keyClicks passes each character through Latin-1, which has no ж, so text that may
    // hold Cyrillic goes through the fixture's own keys.
    WindowFixture::keys(w.textBoxes().Text1, typed);
    QCOMPARE(w.textBoxes().Text1->text(), shown);
    // Refused characters empty the field silently: no message box may appear.
    QVERIFY(w.services.boxes.isEmpty());
}

void TestEntryFields::pasting_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<bool>("kept");
    QTest::newRow("digits and points") << QStringLiteral("1.2.3") << true;
    QTest::newRow("1,5") << QStringLiteral("1,5") << false;
    QTest::newRow("+5") << QStringLiteral("+5") << false;
    QTest::newRow("1e5") << QStringLiteral("1e5") << false;
    QTest::newRow("5%") << QStringLiteral("5%") << false;
    // The wrong character stands once at the end and once at the start, so a check of only one end
    // of the text would fail one of the two rows.
    QTest::newRow("wrong last character") << QStringLiteral("123456x") << false;
    QTest::newRow("wrong first character") << QStringLiteral("x123456") << false;
    // These and the Arabic-Indic digits below are decimal digits to QChar::isDigit, so the rows
    // fail if the filter accepts Unicode digits in place of 0 to 9.
    QTest::newRow("fullwidth digits") << QString::fromUtf16(u"\uFF11\uFF12") << false;
    QTest::newRow("arabic-indic digits") << QString::fromUtf16(u"\u0661\u0662") << false;
    QTest::newRow("latin and cyrillic") << QStringLiteral("abcабв") << false;
    // 77 and 40000 nines make 40002 characters; the field keeps the first 32766, that is 77 and
    // 32764 nines. Too much length cuts the text, it does not empty the field.
    QTest::newRow("longer than the field") << QString(40000, u'9') << true;
}

void TestEntryFields::pasting()
{
    QFETCH(QString, pasted);
    QFETCH(bool, kept);
    WindowFixture w;
    WindowFixture::click(w.buttons().Command2);
    // The 77 is there so that a refused paste can be told from an ignored one: the first leaves an
    // empty field, the second would leave 77.
    QTest::keyClicks(w.textBoxes().Text4, QStringLiteral("77"));
    QGuiApplication::clipboard()->setText(pasted);
    QTest::keyClick(w.textBoxes().Text4, Qt::Key_V, Qt::ControlModifier);
    // A rejected paste empties the field whole; the earlier 77 is not restored.
    const QString expected = kept ? (QStringLiteral("77") + pasted).left(32766) : QString();
    QCOMPARE(w.textBoxes().Text4->text(), expected);
}

void TestEntryFields::programAssignmentIsFiltered()
{
    WindowFixture w;
    // The text arrives in one piece through setText, with no key event, so a filter that listened
    // only to the keyboard would let 12a through.
    w.textBoxes().Text6->setText(QStringLiteral("12a"));
    QVERIFY(w.textBoxes().Text6->text().isEmpty());
    // A refused assignment must not block the next one: the same field still takes valid text.
    w.textBoxes().Text6->setText(QStringLiteral("12"));
    QCOMPARE(w.textBoxes().Text6->text(), QStringLiteral("12"));
}

void TestEntryFields::everyEntryFieldFilters()
{
    WindowFixture w;
    // The nine fields inside the frames.
    QList<QLineEdit *> fields = w.frames().Frame1->findChildren<QLineEdit *>();
    fields += w.frames().Frame2->findChildren<QLineEdit *>();
    // Four fields lead to Command3 and five to Command4. The count also keeps the loop below from
    // passing on an empty or shortened list, and a tenth field added to a frame has to be reckoned
    // with here.
    QCOMPARE(fields.size(), 9);
    for (QLineEdit *field : fields) {
        field->setText(QStringLiteral("1,5"));
        // The object name goes into the failure message, since the loop alone would not tell which
        // field kept its text.
        QVERIFY2(field->text().isEmpty(), qPrintable(field->objectName()));
    }
}

void TestEntryFields::resultBoxTakesAnyText()
{
    WindowFixture w;
    w.textBoxes().Text8->setFocus();
    // The text mixes letters, a space, a colon, a comma and an exponent, all but the digits
    // refused by the entry fields. It needs the fixture's keys for its Cyrillic letters.
    WindowFixture::keys(w.textBoxes().Text8, QStringLiteral("итог: 1,5e3"));
    QCOMPARE(w.textBoxes().Text8->text(), QStringLiteral("итог: 1,5e3"));
}

void TestEntryFields::resultBoxHasNoLengthLimit()
{
    WindowFixture w;
    // 100000 characters is well past the 32766 at which an entry field cuts its text.
    const QString longer(100000, u'7');
    w.textBoxes().Text8->setText(longer);
    QCOMPARE(w.textBoxes().Text8->text().size(), longer.size());
    w.textBoxes().Text8->setFocus();
    // Puts the cursor at the end with nothing selected, so the paste adds to the text and replaces
    // none of it. The result is 100004 characters.
    w.textBoxes().Text8->end(false);
    QGuiApplication::clipboard()->setText(QStringLiteral("итог"));
    QTest::keyClick(w.textBoxes().Text8, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w.textBoxes().Text8->text(), longer + QStringLiteral("итог"));
}

void TestEntryFields::enterChain_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("next");
    QTest::addColumn<bool>("keypad");
    QTest::addColumn<bool>("calculation");
    // The two chains are 1, 2, 3, 9, Command3 and 4, 5, 6, 10, 7, Command4. They do not follow the
    // numbers in the names, so a new field needs its own row and a change to its neighbour's.
    QTest::newRow("Text1") << QStringLiteral("Text1") << QStringLiteral("Text2") << false << true;
    QTest::newRow("Text2") << QStringLiteral("Text2") << QStringLiteral("Text3") << false << true;
    QTest::newRow("Text3 to Text9")
        << QStringLiteral("Text3") << QStringLiteral("Text9") << false << true;
    QTest::newRow("Text9 to ОК") << QStringLiteral("Text9") << QStringLiteral("Command3") << false
                                 << true;
    QTest::newRow("Text4") << QStringLiteral("Text4") << QStringLiteral("Text5") << false << false;
    QTest::newRow("Text5") << QStringLiteral("Text5") << QStringLiteral("Text6") << false << false;
    QTest::newRow("Text6 to Text10")
        << QStringLiteral("Text6") << QStringLiteral("Text10") << false << false;
    QTest::newRow("Text10 to Text7")
        << QStringLiteral("Text10") << QStringLiteral("Text7") << false << false;
    QTest::newRow("Text7 to ОК") << QStringLiteral("Text7") << QStringLiteral("Command4") << false
                                 << false;
    QTest::newRow("keypad Enter") << QStringLiteral("Text3") << QStringLiteral("Text9") << true
                                  << true;
    QTest::newRow("keypad Enter in Frame2")
        << QStringLiteral("Text6") << QStringLiteral("Text10") << true << false;
}

void TestEntryFields::enterChain()
{
    QFETCH(QString, field);
    QFETCH(QString, next);
    QFETCH(bool, keypad);
    QFETCH(bool, calculation);
    WindowFixture w;
    WindowFixture::click(calculation ? w.buttons().Command1 : w.buttons().Command2);
    // The field is looked up by object name, so the names in the table must match those in the
    // form; a name not found gives a null pointer, which the next line would use.
    auto *edit = w.form->findChild<QLineEdit *>(field);
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("4.5"));
    // The two Enter keys have different codes, and the keypad one carries KeypadModifier as well,
    // so a handler that compares modifiers with none would miss it.
    QTest::keyClick(edit, keypad ? Qt::Key_Enter : Qt::Key_Return,
                    keypad ? Qt::KeypadModifier : Qt::NoModifier);
    QCOMPARE(w.focusName(), next);
    // Enter moves on whatever the field holds and leaves its text alone.
    QCOMPARE(edit->text(), QStringLiteral("4.5"));
    QVERIFY(w.services.boxes.isEmpty());
}

// Only Enter as character code 13 moves on: plain or with Shift, from either Enter key.
void TestEntryFields::enterWithModifiers_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("focus");
    const int ret = Qt::Key_Return;
    const int pad = Qt::Key_Enter;
    // The column holds Qt::KeyboardModifiers, and Qt Test checks the type of each value as the row
    // is filled. A single modifier is a plain enumerator and has to be wrapped; two joined by |
    // already have the right type.
    QTest::newRow("Shift+Enter moves on")
        << ret << Qt::KeyboardModifiers(Qt::ShiftModifier) << QStringLiteral("Text2");
    QTest::newRow("Shift with the keypad Enter moves on")
        << pad << (Qt::ShiftModifier | Qt::KeypadModifier) << QStringLiteral("Text2");
    QTest::newRow("Ctrl+Enter stays")
        << ret << Qt::KeyboardModifiers(Qt::ControlModifier) << QStringLiteral("Text1");
    QTest::newRow("Ctrl with the keypad Enter stays")
        << pad << (Qt::ControlModifier | Qt::KeypadModifier) << QStringLiteral("Text1");
    QTest::newRow("Alt+Enter stays")
        << ret << Qt::KeyboardModifiers(Qt::AltModifier) << QStringLiteral("Text1");
    QTest::newRow("Ctrl+Shift+Enter stays")
        << ret << (Qt::ControlModifier | Qt::ShiftModifier) << QStringLiteral("Text1");
    QTest::newRow("Meta+Enter stays")
        << ret << Qt::KeyboardModifiers(Qt::MetaModifier) << QStringLiteral("Text1");
}

void TestEntryFields::enterWithModifiers()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, focus);
    WindowFixture w;
    w.enterMode(WindowFixture::Mode::Calculation);
    QTest::keyClicks(w.textBoxes().Text1, QStringLiteral("12"));
    // The cast matters: an int does not convert to Qt::Key but does convert to char, so without it
    // the overload for characters would be chosen and the key code cut short.
    QTest::keyClick(w.textBoxes().Text1, static_cast<Qt::Key>(key), modifiers);
    QCOMPARE(w.focusName(), focus);
    // Whether Enter moves on or stays, it must put no character into the field and remove none.
    QCOMPARE(w.textBoxes().Text1->text(), QStringLiteral("12"));
    QVERIFY(w.services.boxes.isEmpty());
}

void TestEntryFields::enterOnOkPressesIt()
{
    WindowFixture w;
    WindowFixture::click(w.buttons().Command1);
    for (const char *value : {"1000", "0.13", "3", "0.1"}) {
        // The focused widget is asked for anew each time because the Enter below moves it. The
        // values thus land in Text1, Text2, Text3 and Text9 in turn, and the last Enter reaches
        // the button.
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(value));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    QCOMPARE(w.focusName(), QStringLiteral("Command3"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The figure agrees with 1000 + 1000 * 0.1 * 3 * (1 - 0.13): 300 accrued, 39 taken off, 261
    // added.
    QCOMPARE(w.textBoxes().Text8->text(), QStringLiteral("1261"));
}

// Holding Enter walks the fields onto "ОК", but only a fresh press clicks it.
void TestEntryFields::autoRepeatedEnterOnOkPressesNothing_data()
{
    QTest::addColumn<WindowFixture::Mode>("mode");
    QTest::addColumn<bool>("keypad");
    QTest::newRow("Command3") << WindowFixture::Mode::Calculation << false;
    QTest::newRow("Command3, keypad Enter") << WindowFixture::Mode::Calculation << true;
    QTest::newRow("Command4") << WindowFixture::Mode::Graph << false;
}

void TestEntryFields::autoRepeatedEnterOnOkPressesNothing()
{
    QFETCH(WindowFixture::Mode, mode);
    QFETCH(bool, keypad);
    WindowFixture w;
    const bool calculation = mode == WindowFixture::Mode::Calculation;
    // The fields are filled first so that a click, if one got through, would have values to work
    // on and leave a trace for the checks below.
    if (calculation) {
        w.fillCalculation(
            {.loanSum = "1000", .taxRate = "0.13", .periods = "3", .accrualRate = "0.1"});
    } else {
        w.fillGraph({.loanSum = "100",
                     .taxRate = "0.2",
                     .periods = "12",
                     .accrualRate = "0.05",
                     .step = "1"});
    }
    QWidget *ok = calculation ? w.buttons().Command3 : w.buttons().Command4;
    ok->setFocus();
    QCOMPARE(QApplication::focusWidget(), ok);

    const int key = keypad ? Qt::Key_Enter : Qt::Key_Return;
    const Qt::KeyboardModifiers modifiers = keypad ? Qt::KeypadModifier : Qt::NoModifier;
    for (int i = 0; i < 3; ++i) {
        // The event is built by hand because QTest::keyClick sends fresh presses; the last
        // argument marks this one as auto-repeat. It lives on the stack, so it is sent at once
        // with sendEvent and not posted.
        QKeyEvent press(QEvent::KeyPress, key, modifiers, QStringLiteral("\r"), true);
        QApplication::sendEvent(ok, &press);
    }
    // The release is sent too, marked as a repeat like the presses, so a button that acted on
    // release would also be caught.
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, QStringLiteral("\r"), true);
    QApplication::sendEvent(ok, &release);

    // The mode, the result box, the label and the message boxes are all checked, as a click on
    // either button need not show in the same place.
    QCOMPARE(w.mode(), mode);
    QVERIFY(w.textBoxes().Text8->text().isEmpty());
    QVERIFY(w.labels().Label11->text().isEmpty());
    QVERIFY(w.services.boxes.isEmpty());
    // Repeated Enter must not carry the focus past the button either.
    QCOMPARE(QApplication::focusWidget(), ok);
}

void TestEntryFields::enterElsewherePressesNothing()
{
    WindowFixture w;
    WindowFixture::click(w.buttons().Command1);
    // Enter in the result box or on the picture reaches no button.
    w.textBoxes().Text8->setFocus();
    QTest::keyClick(w.textBoxes().Text8, Qt::Key_Return);
    w.picture()->setFocus();
    QTest::keyClick(w.picture(), Qt::Key_Return);
    QVERIFY(w.services.boxes.isEmpty());
    // No box and an unchanged mode show that Enter was not passed on to a button as a dialog's
    // default button would receive it.
    QCOMPARE(w.mode(), WindowFixture::Mode::Calculation);
}

// The tests need widgets, focus and the clipboard, hence QTEST_MAIN and not its guiless form. The
// moc file follows because the class with Q_OBJECT is defined in a source file and must be seen
// first.
QTEST_MAIN(TestEntryFields)
#include "test_entry_fields.moc"
