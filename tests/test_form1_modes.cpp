// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/window_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using support::WindowFixture;

using Mode = WindowFixture::Mode;

// Drives the window through its start, calculation and graph modes and checks mode, focus, kept
// text and how the program ends. Each test builds its own WindowFixture, so nothing carries over
// from one test or data row to the next. A slot ending in _data fills a table that QtTest hands to
// the slot of the same name, one run per row, and QFETCH reads the columns by name. Message boxes
// and program ends are recorded in the fixture's services, which is how a test can click the exit
// button and go on checking.
class TestForm1Modes : public QObject
{
    Q_OBJECT
private slots:
    void startMode();
    void transitions_data();
    void transitions();
    void modeButtonsKeepEarlierValues();
    void disabledModeButtonCannotBeClicked();
    void tabCycle_data();
    void tabCycle();
    void exitEndsFromEveryMode_data();
    void exitEndsFromEveryMode();
    void quitKeyEndsAsExitDoes_data();
    void quitKeyEndsAsExitDoes();
    void closingTheWindowIsAccepted();
};

void TestForm1Modes::startMode()
{
    WindowFixture w;
    QCOMPARE(w.mode(), Mode::Start);
    // Every caption inside the frames is dimmed.
    for (platform::Frame *frame : {w.frames().Frame1, w.frames().Frame2}) {
        const QList<QLabel *> captions = frame->findChildren<QLabel *>();
        // The count comes first because the loop below would pass silently on an empty list.
        QCOMPARE(captions.size(), frame == w.frames().Frame1 ? 4 : 5);
        for (QLabel *label : captions) {
            // A label inside a disabled frame reports isEnabled() as false whatever its own
            // setting, so isEnabled() could not show that the caption itself is dimmed.
            QVERIFY2(!WindowFixture::ownEnabled(label), qPrintable(label->objectName()));
        }
    }
    QVERIFY(!w.frames().Frame1->isEnabled());
    QVERIFY(!w.frames().Frame2->isEnabled());
    QVERIFY(w.labels().Label8->text().isEmpty());
    QVERIFY(!w.labels().Label12->isVisible());
    QVERIFY(w.labels().Label11->text().isEmpty());
    const QList<QLineEdit *> fields = w.form->findChildren<QLineEdit *>();
    // Pins the number of fields, so that the emptiness check below cannot pass by finding none.
    QCOMPARE(fields.size(), 10);
    for (QLineEdit *field : fields) {
        QVERIFY2(field->text().isEmpty(), qPrintable(field->objectName()));
    }
    QVERIFY(w.buttons().Command1->isEnabled());
    QVERIFY(w.buttons().Command2->isEnabled());
    QVERIFY(w.buttons().Command5->isEnabled());
    const QImage clear = w.picture()->canvas().image();
    QVERIFY(!clear.isNull());
    // One pixel in the middle stands for a blank picture: it must have the button colour of the
    // palette.
    QCOMPARE(clear.pixelColor(clear.width() / 2, clear.height() / 2),
             w.picture()->palette().color(QPalette::Button));
    QCOMPARE(w.focusName(), QStringLiteral("Command1"));
    QVERIFY(w.services.boxes.isEmpty());
}

void TestForm1Modes::transitions_data()
{
    QTest::addColumn<Mode>("entered");
    QTest::addColumn<bool>("thenReturn");
    // The mode expected at the end of the row, so a row that returns expects Start and not the
    // mode it entered.
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QString>("focus");
    QTest::newRow("Расчёт показателя")
        << Mode::Calculation << false << Mode::Calculation << QStringLiteral("Text1");
    QTest::newRow("Построение графика")
        << Mode::Graph << false << Mode::Graph << QStringLiteral("Text4");
    // An empty focus name means that the row makes no claim about the focus after the return.
    QTest::newRow("calculation, then ReturnToStartMode")
        << Mode::Calculation << true << Mode::Start << QString();
    QTest::newRow("graph, then ReturnToStartMode")
        << Mode::Graph << true << Mode::Start << QString();
}

void TestForm1Modes::transitions()
{
    QFETCH(Mode, entered);
    QFETCH(bool, thenReturn);
    QFETCH(Mode, mode);
    QFETCH(QString, focus);

    WindowFixture w;
    // The label starts out empty, so it gets a stale caption first; otherwise the check after
    // enterMode would pass even if entering a mode cleared nothing.
    w.labels().Label8->setText(QStringLiteral("Наращенная сумма"));
    w.enterMode(entered);
    QVERIFY(w.labels().Label8->text().isEmpty());
    if (thenReturn) {
        w.form->ReturnToStartMode();
    }
    QCOMPARE(w.mode(), mode);
    if (!focus.isEmpty()) {
        QCOMPARE(w.focusName(), focus);
    }
    // Nothing but the mode flags changed.
    QVERIFY(!w.labels().Label12->isVisible());
    QVERIFY(w.services.boxes.isEmpty());
    QCOMPARE(w.services.ends, 0);
}

void TestForm1Modes::modeButtonsKeepEarlierValues()
{
    WindowFixture w;
    WindowFixture::click(w.buttons().Command1);
    WindowFixture::type(w.textBoxes().Text1, QStringLiteral("1000"));
    // Text8 is set directly, so the test needs no calculation to have a result that could be lost.
    w.textBoxes().Text8->setText(QStringLiteral("1261"));
    // The return has to come before the next click, because a mode button does nothing while
    // another mode is active.
    w.form->ReturnToStartMode();
    WindowFixture::click(w.buttons().Command2);
    QCOMPARE(w.textBoxes().Text1->text(), QStringLiteral("1000"));
    QCOMPARE(w.textBoxes().Text8->text(), QStringLiteral("1261"));
    w.form->ReturnToStartMode();
    WindowFixture::click(w.buttons().Command1);
    QCOMPARE(w.textBoxes().Text1->text(), QStringLiteral("1000"));
}

void TestForm1Modes::disabledModeButtonCannotBeClicked()
{
    WindowFixture w;
    WindowFixture::click(w.buttons().Command1);
    // The click must leave both the mode and the focus as the first button set them.
    WindowFixture::click(w.buttons().Command2);
    QCOMPARE(w.mode(), Mode::Calculation);
    QCOMPARE(w.focusName(), QStringLiteral("Text1"));
}

void TestForm1Modes::tabCycle_data()
{
    QTest::addColumn<Mode>("mode");
    // Controls in Tab order, beginning with the one that has the focus once the mode is entered;
    // after the last, Tab wraps to the first.
    QTest::addColumn<QStringList>("cycle");
    QTest::newRow("StartMode") << Mode::Start
                               << QStringList{"Command1", "Command5", "Picture1", "Text8",
                                              "Command2"};
    QTest::newRow("CalculationMode")
        << Mode::Calculation << QStringList{"Text1",    "Text2", "Text3",    "Command5",
                                            "Picture1", "Text8", "Command3", "Text9"};
    QTest::newRow("GraphMode") << Mode::Graph
                               << QStringList{"Text4",    "Text5", "Text6",    "Text7", "Command5",
                                              "Picture1", "Text8", "Command4", "Text10"};
}

void TestForm1Modes::tabCycle()
{
    QFETCH(Mode, mode);
    QFETCH(QStringList, cycle);

    WindowFixture w;
    w.enterMode(mode);
    QCOMPARE(w.focusName(), cycle.first());

    QStringList forward{w.focusName()};
    // One press per control, so the list ends up one longer than the cycle. In StartMode five
    // presses give six names, Command1 to Command2 and then Command1 again.
    for (qsizetype i = 0; i < cycle.size(); ++i) {
        // The focused widget is looked up anew for each press, since the press before has moved
        // the focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        forward.append(w.focusName());
    }
    QStringList expected = cycle;
    expected.append(cycle.first());
    QCOMPARE(forward, expected);

    // The forward walk ended on the control it began with, so the walk back starts there too.
    QStringList backward{w.focusName()};
    for (qsizetype i = 0; i < cycle.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        backward.append(w.focusName());
    }
    // The expected list begins and ends with the same name, so reversing it gives the backward
    // walk without further changes.
    std::reverse(expected.begin(), expected.end());
    QCOMPARE(backward, expected);
}

void TestForm1Modes::exitEndsFromEveryMode_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<bool>("halfEntered");
    QTest::newRow("StartMode") << Mode::Start << false;
    QTest::newRow("CalculationMode") << Mode::Calculation << false;
    QTest::newRow("GraphMode") << Mode::Graph << false;
    QTest::newRow("CalculationMode, values half entered") << Mode::Calculation << true;
}

void TestForm1Modes::exitEndsFromEveryMode()
{
    QFETCH(Mode, mode);
    QFETCH(bool, halfEntered);

    WindowFixture w;
    w.enterMode(mode);
    if (halfEntered) {
        // Leaves one value typed and the others empty; the exit must still go through without a
        // box about missing parameters.
        WindowFixture::type(w.textBoxes().Text1, QStringLiteral("10.5"));
    }
    // Entering the mode and typing must not have ended anything, so the count of 1 below belongs
    // to the click.
    QCOMPARE(w.services.ends, 0);
    WindowFixture::click(w.buttons().Command5);
    QCOMPARE(w.services.ends, 1);
    QVERIFY(w.services.boxes.isEmpty());
}

void TestForm1Modes::quitKeyEndsAsExitDoes_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QString>("focus"); // the control the keys go to
    QTest::newRow("StartMode, on a mode button") << Mode::Start << "Command1";
    QTest::newRow("CalculationMode, in a field") << Mode::Calculation << "Text1";
    QTest::newRow("GraphMode, in a field") << Mode::Graph << "Text4";
    QTest::newRow("StartMode, on the picture") << Mode::Start << "Picture1";
    QTest::newRow("StartMode, in the result box") << Mode::Start << "Text8";
}

// Ctrl+Q, the desktop's key to quit, ends the program as «ВЫХОД» does, wherever the focus is.
void TestForm1Modes::quitKeyEndsAsExitDoes()
{
    QFETCH(Mode, mode);
    QFETCH(QString, focus);
    WindowFixture w;
    w.enterMode(mode);
    auto *control = w.form->findChild<QWidget *>(focus);
    // findChild gives null for a name that matches no widget, and the next line dereferences it.
    QVERIFY(control != nullptr);
    control->setFocus();
    // Confirms that the control really took the focus; without this the row would not show that
    // the key works from there.
    QCOMPARE(w.focusName(), focus);
    QTest::keyClick(control, Qt::Key_Q, Qt::ControlModifier);
    QCOMPARE(w.services.ends, 1);
    QVERIFY(w.services.boxes.isEmpty());
    QCOMPARE(w.mode(), mode);
}

void TestForm1Modes::closingTheWindowIsAccepted()
{
    WindowFixture w;
    WindowFixture::click(w.buttons().Command1);
    // close() returns true only if the close event was accepted. The window is in calculation mode
    // here, so an unfinished calculation must not hold it open.
    QVERIFY(w.form->close());
    QVERIFY(!w.form->isVisible());
}

// Supplies main() with a QApplication, which widgets need. The .moc file is included below because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestForm1Modes)
#include "test_form1_modes.moc"
