#include "window_fixture.h"

#include <QtTest>

using Mode = WindowFixture::Mode;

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
    void closingTheWindowIsAccepted();
};

void TestForm1Modes::startMode()
{
    WindowFixture w;
    QCOMPARE(w.mode(), Mode::Start);
    for (QWidget *label :
         {static_cast<QWidget *>(w.l().Label1), static_cast<QWidget *>(w.l().Label2),
          static_cast<QWidget *>(w.l().Label3), static_cast<QWidget *>(w.l().Label4),
          static_cast<QWidget *>(w.l().Label5), static_cast<QWidget *>(w.l().Label6),
          static_cast<QWidget *>(w.l().Label7), static_cast<QWidget *>(w.l().Label9),
          static_cast<QWidget *>(w.l().Label10)}) {
        QVERIFY(!label->isEnabled());
    }
    QVERIFY(!w.f().Frame1->isEnabled());
    QVERIFY(!w.f().Frame2->isEnabled());
    QVERIFY(w.l().Label8->text().isEmpty());
    QVERIFY(!w.l().Label12->isVisible());
    QVERIFY(w.l().Label11->text().isEmpty());
    for (QLineEdit *field : {w.t().Text1, w.t().Text2, w.t().Text3, w.t().Text4, w.t().Text5,
                             w.t().Text6, w.t().Text7, w.t().Text8, w.t().Text9, w.t().Text10}) {
        QVERIFY(field->text().isEmpty());
    }
    QVERIFY(w.b().Command1->isEnabled());
    QVERIFY(w.b().Command2->isEnabled());
    QVERIFY(w.b().Command5->isEnabled());
    const QImage clear = w.picture()->image();
    QVERIFY(!clear.isNull());
    QCOMPARE(clear.pixelColor(clear.width() / 2, clear.height() / 2),
             w.picture()->palette().color(QPalette::Button));
    QCOMPARE(w.focusName(), QStringLiteral("Command1"));
    QVERIFY(w.services.boxes.isEmpty());
}

void TestForm1Modes::transitions_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QString>("focus");
    enum
    {
        Calc,
        Graph,
        CalcThenReturn,
        GraphThenReturn
    };
    QTest::newRow("Расчёт показателя") << int(Calc) << Mode::Calculation << QStringLiteral("Text1");
    QTest::newRow("Построение графика") << int(Graph) << Mode::Graph << QStringLiteral("Text4");
    QTest::newRow("calculation, then ReturnToStartMode")
        << int(CalcThenReturn) << Mode::Start << QString();
    QTest::newRow("graph, then ReturnToStartMode")
        << int(GraphThenReturn) << Mode::Start << QString();
}

void TestForm1Modes::transitions()
{
    QFETCH(int, action);
    QFETCH(Mode, mode);
    QFETCH(QString, focus);

    WindowFixture w;
    w.l().Label8->setText(QStringLiteral("Наращенная сумма"));
    WindowFixture::click(action % 2 == 0 ? w.b().Command1 : w.b().Command2);
    QVERIFY(w.l().Label8->text().isEmpty());
    if (action >= 2) {
        w.form->ReturnToStartMode();
    }
    QCOMPARE(w.mode(), mode);
    if (!focus.isEmpty()) {
        QCOMPARE(w.focusName(), focus);
    }
    // Nothing but the mode flags changed.
    QVERIFY(!w.l().Label12->isVisible());
    QVERIFY(w.services.boxes.isEmpty());
    QCOMPARE(w.services.ends, 0);
}

void TestForm1Modes::modeButtonsKeepEarlierValues()
{
    WindowFixture w;
    WindowFixture::click(w.b().Command1);
    WindowFixture::type(w.t().Text1, QStringLiteral("1000"));
    w.t().Text8->setText(QStringLiteral("1261"));
    w.form->ReturnToStartMode();
    WindowFixture::click(w.b().Command2);
    QCOMPARE(w.t().Text1->text(), QStringLiteral("1000"));
    QCOMPARE(w.t().Text8->text(), QStringLiteral("1261"));
    w.form->ReturnToStartMode();
    WindowFixture::click(w.b().Command1);
    QCOMPARE(w.t().Text1->text(), QStringLiteral("1000"));
}

void TestForm1Modes::disabledModeButtonCannotBeClicked()
{
    WindowFixture w;
    WindowFixture::click(w.b().Command1);
    WindowFixture::click(w.b().Command2);
    QCOMPARE(w.mode(), Mode::Calculation);
    QCOMPARE(w.focusName(), QStringLiteral("Text1"));
}

void TestForm1Modes::tabCycle_data()
{
    QTest::addColumn<int>("modeButton");
    QTest::addColumn<QStringList>("cycle");
    QTest::newRow("StartMode") << 0
                               << QStringList{"Command1", "Command5", "Picture1", "Text8",
                                              "Command2"};
    QTest::newRow("CalculationMode")
        << 1 << QStringList{"Text1",    "Text2", "Text3",    "Command5",
                            "Picture1", "Text8", "Command3", "Text9"};
    QTest::newRow("GraphMode") << 2
                               << QStringList{"Text4",    "Text5", "Text6",    "Text7", "Command5",
                                              "Picture1", "Text8", "Command4", "Text10"};
}

void TestForm1Modes::tabCycle()
{
    QFETCH(int, modeButton);
    QFETCH(QStringList, cycle);

    WindowFixture w;
    if (modeButton == 1) {
        WindowFixture::click(w.b().Command1);
    } else if (modeButton == 2) {
        WindowFixture::click(w.b().Command2);
    }
    QCOMPARE(w.focusName(), cycle.first());

    QStringList forward{w.focusName()};
    for (qsizetype i = 0; i < cycle.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        forward.append(w.focusName());
    }
    QStringList expected = cycle;
    expected.append(cycle.first());
    QCOMPARE(forward, expected);

    QStringList backward{w.focusName()};
    for (qsizetype i = 0; i < cycle.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        backward.append(w.focusName());
    }
    std::reverse(expected.begin(), expected.end());
    QCOMPARE(backward, expected);
}

void TestForm1Modes::exitEndsFromEveryMode_data()
{
    QTest::addColumn<int>("modeButton");
    QTest::addColumn<bool>("halfEntered");
    QTest::newRow("StartMode") << 0 << false;
    QTest::newRow("CalculationMode") << 1 << false;
    QTest::newRow("GraphMode") << 2 << false;
    QTest::newRow("CalculationMode, values half entered") << 1 << true;
}

void TestForm1Modes::exitEndsFromEveryMode()
{
    QFETCH(int, modeButton);
    QFETCH(bool, halfEntered);

    WindowFixture w;
    if (modeButton == 1) {
        WindowFixture::click(w.b().Command1);
    } else if (modeButton == 2) {
        WindowFixture::click(w.b().Command2);
    }
    if (halfEntered) {
        WindowFixture::type(w.t().Text1, QStringLiteral("10.5"));
    }
    QCOMPARE(w.services.ends, 0);
    WindowFixture::click(w.b().Command5);
    QCOMPARE(w.services.ends, 1);
    QVERIFY(w.services.boxes.isEmpty());
}

void TestForm1Modes::closingTheWindowIsAccepted()
{
    WindowFixture w;
    WindowFixture::click(w.b().Command1);
    QVERIFY(w.form->close());
    QVERIFY(!w.form->isVisible());
}

QTEST_MAIN(TestForm1Modes)
#include "test_form1_modes.moc"
