// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/qt_translations.h"
#include "app/window/form1_layout.h"
#include "tests/support/window_fixture.h"

#include <QAccessible>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTranslator>
#include <QtTest>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <variant>

using support::WindowFixture;

namespace {

// The face Debian ships that shows the layout's face's letters.
QString StandInFor(const QString &face)
{
    static const QHash<QString, QString> standIns{
        {QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("Book Antiqua"), QStringLiteral("P052")}};
    return standIns.value(face);
}

// Listed by the font database, with or without its foundry.
bool Listed(const QString &family)
{
    // The list holds what this machine has installed, so the font checks below pick their
    // expectation at run time and pass with either set of fonts.
    const QStringList families = QFontDatabase::families();
    return std::any_of(families.begin(), families.end(), [&](const QString &listed) {
        // Cutting at the first " [" turns "P052 [urw]" into "P052". A family without a foundry is
        // unchanged, because section() returns the whole string when the separator is absent.
        return listed.section(QStringLiteral(" ["), 0, 0).compare(family, Qt::CaseInsensitive) == 0;
    });
}

} // namespace

// QTest finds the tests through the meta-object, so a test has to be a private slot to run at all,
// and the slots run in the order declared here. Tests that look at the window each build their own
// WindowFixture, so text, palette or size changed by one never reaches the next.
class TestForm1Layout : public QObject
{
    Q_OBJECT
private slots:
    void clientArea();
    // The _data suffix ties this slot to controls(): QTest calls it first, then runs controls()
    // once for each row, with a new window each time.
    void controls_data();
    void controls();
    void fontsInsideFramesAreTheWindowFont();
    void fontFacesShowCyrillic();
    void labelsAreOpaqueAndFixed();
    void captionsFitTheirControls();
    void okCaptionsAreCyrillic();
    void noDefaultButton();
    void resizingMovesNothing();
    void cannotBeShrunkOverItsControls();
    void onlyEntryFieldsHoldAtMost32766Characters();
    void icon();
    void accessibleNames();
    void inactiveWindowKeepsOneFace();
    void nothingNamelessForScreenReaders_data();
    void nothingNamelessForScreenReaders();
    void modeGroupsFollowTheLayout_data();
    void modeGroupsFollowTheLayout();
    void rolesNameTheFields_data();
    void rolesNameTheFields();
    void readParametersByRole();
    void readParametersRefusesTooManyPeriods();
    void qtSpeaksRussian();
};

void TestForm1Layout::clientArea()
{
    // The size is given in device-independent pixels and is also the smallest the window may take,
    // as cannotBeShrunkOverItsControls() checks.
    WindowFixture w;
    QCOMPARE(w.form->size(), QSize(682, 556));
    QCOMPARE(w.form->windowTitle(), QStringLiteral("Form1"));
}

// Expected values written out from the layout's pixel column, not read from the table.
void TestForm1Layout::controls_data()
{
    // The column order must match the order of the << operators in the row helper, and the names
    // and types must match the QFETCH lines in controls(). A mismatch shows up only when the test
    // runs.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("container");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("underline");
    QTest::addColumn<QString>("face");

    const QString sans = QStringLiteral("MS Sans Serif");
    const QString times = QStringLiteral("Times New Roman");
    // The name serves twice, as the row's tag in the test output and as the object name that
    // controls() looks up. Only the caption is read as UTF-8, since it is the one text here with
    // Cyrillic letters.
    auto row = [&](const char *name, const char *kind, const char *container, const char *caption,
                   QRect r, int px, bool bold, bool italic, bool underline, const QString &face) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(kind)
                            << QString::fromLatin1(container) << QString::fromUtf8(caption) << r
                            << px << bold << italic << underline << face;
    };
    row("Command1", "button", "Form1", "Расчёт показателя", {16, 8, 153, 25}, 11, true, false,
        false, sans);
    row("Frame1", "frame", "Form1", "Расчёт показателя", {16, 40, 153, 217}, 15, false, false,
        false, times);
    row("Command2", "button", "Form1", "Построение графика", {16, 264, 153, 25}, 11, true, false,
        false, sans);
    row("Frame2", "frame", "Form1", "Построение графика", {16, 296, 153, 257}, 15, false, false,
        false, times);
    row("Label8", "label", "Form1", "", {192, 8, 153, 25}, 16, true, false, true, times);
    row("Text8", "text", "Form1", "", {352, 8, 313, 27}, 11, false, false, false, sans);
    row("Picture1", "picture", "Form1", "", {192, 48, 473, 425}, 11, false, false, false, sans);
    row("Label12", "label", "Form1", "Наращенная сумма:", {192, 480, 129, 25}, 11, true, false,
        false, sans);
    row("Label11", "label", "Form1", "", {328, 480, 89, 25}, 11, false, false, false, sans);
    row("Command5", "button", "Form1", "ВЫХОД", {352, 512, 153, 41}, 19, true, true, true,
        QStringLiteral("Book Antiqua"));
    // From here on the rectangles are relative to the frame, as QWidget::geometry() is relative to
    // the parent. Text1 at (16, 40) inside Frame1, itself at (16, 40), therefore appears at (32,
    // 80) in the window.
    row("Label1", "label", "Frame1", "Сумма кредита", {16, 24, 89, 17}, 11, false, false, false,
        sans);
    row("Text1", "text", "Frame1", "", {16, 40, 121, 19}, 11, false, false, false, sans);
    row("Label2", "label", "Frame1", "ставка налога на %", {16, 64, 121, 17}, 11, false, false,
        false, sans);
    row("Text2", "text", "Frame1", "", {16, 80, 121, 19}, 11, false, false, false, sans);
    row("Label3", "label", "Frame1", "число периодов наращения", {16, 104, 129, 17}, 11, false,
        false, false, sans);
    row("Text3", "text", "Frame1", "", {16, 120, 121, 19}, 11, false, false, false, sans);
    row("Label9", "label", "Frame1", "Ставка наращения(%)", {16, 144, 121, 17}, 11, false, false,
        false, sans);
    row("Text9", "text", "Frame1", "", {16, 160, 121, 19}, 11, false, false, false, sans);
    row("Command3", "button", "Frame1", "ОК", {40, 184, 73, 25}, 13, true, false, false, sans);
    row("Label4", "label", "Frame2", "Сумма кредита", {16, 24, 97, 17}, 11, false, false, false,
        sans);
    row("Text4", "text", "Frame2", "", {16, 40, 121, 19}, 11, false, false, false, sans);
    row("Label5", "label", "Frame2", "ставка налога на %", {16, 64, 105, 17}, 11, false, false,
        false, sans);
    row("Text5", "text", "Frame2", "", {16, 80, 121, 19}, 11, false, false, false, sans);
    row("Label6", "label", "Frame2", "число периодов", {16, 104, 105, 17}, 11, false, false, false,
        sans);
    row("Text6", "text", "Frame2", "", {16, 120, 121, 19}, 11, false, false, false, sans);
    row("Label10", "label", "Frame2", "Ставка наращения(%)", {16, 144, 113, 17}, 11, false, false,
        false, sans);
    row("Text10", "text", "Frame2", "", {16, 160, 121, 19}, 11, false, false, false, sans);
    row("Label7", "label", "Frame2", "Шаг", {16, 184, 73, 17}, 11, false, false, false, sans);
    row("Text7", "text", "Frame2", "", {16, 200, 121, 19}, 11, false, false, false, sans);
    row("Command4", "button", "Frame2", "ОК", {40, 224, 73, 25}, 13, true, false, false, sans);
}

void TestForm1Layout::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QString, container);
    QFETCH(QString, caption);
    QFETCH(QRect, geometry);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(bool, underline);
    QFETCH(QString, face);

    WindowFixture w;
    // The search goes through all levels, so it also finds controls inside the frames. It would
    // find a control under the wrong parent too, which is why the container is compared
    // separately.
    auto *control = w.form->findChild<QWidget *>(name);
    // A failed QVERIFY returns from the test function, so the lines below can use the pointer
    // without another check.
    QVERIFY(control);
    QCOMPARE(control->parentWidget()->objectName(), container);
    QCOMPARE(control->geometry(), geometry);
    // isVisibleTo() asks whether the control would show if the form did, so the answer does not
    // depend on the form being on screen. Label12 is exempt because it stays hidden until a graph
    // is drawn.
    QVERIFY(control->isVisibleTo(w.form.get()) || name == QStringLiteral("Label12"));

    // Stays null for a picture, which has no caption. A null QString compares equal to an empty
    // one, so the comparison after the branches also holds for that row.
    QString shown;
    // Each branch checks the widget's real class as well as its caption: the cast gives null for
    // another class and QVERIFY stops the test there.
    if (kind == QStringLiteral("button")) {
        auto *button = qobject_cast<QPushButton *>(control);
        QVERIFY(button);
        shown = button->text();
    } else if (kind == QStringLiteral("frame")) {
        auto *frame = qobject_cast<platform::Frame *>(control);
        QVERIFY(frame);
        shown = frame->caption();
    } else if (kind == QStringLiteral("label")) {
        auto *label = qobject_cast<QLabel *>(control);
        QVERIFY(label);
        shown = label->text();
    } else if (kind == QStringLiteral("text")) {
        auto *text = qobject_cast<QLineEdit *>(control);
        QVERIFY(text);
        shown = text->text();
    } else {
        // Any kind not named above ends up here, so a misspelt kind in the table fails unless the
        // control is a picture box.
        QVERIFY(qobject_cast<platform::PictureBox *>(control));
    }
    // Label8's stored caption is blanked at start-up; every other caption shows as stored.
    QCOMPARE(shown, caption);

    const QFont font = control->font();
    // The layout's face where the system has it; else its stand-in, drawn as the pair would be.
    const QString standIn = StandInFor(face);
    // The copy keeps the size, weight and slant and changes only the families, so a difference in
    // the resolved family can come only from the family list.
    QFont pair = font;
    pair.setFamilies({face, standIn});
    // QFontInfo reports the font actually used for drawing, not the one requested. Both requests
    // must resolve to the same family.
    QCOMPARE(QFontInfo(font).family(), QFontInfo(pair).family());
    QCOMPARE(font.families().value(0), Listed(face) || !Listed(standIn) ? face : standIn);
    // pixelSize() returns -1 for a font sized in points, so this also requires the size to be set
    // in pixels, which keeps text from growing with the screen's resolution setting.
    QCOMPARE(font.pixelSize(), pixelSize);
    QCOMPARE(font.bold(), bold);
    QCOMPARE(font.italic(), italic);
    QCOMPARE(font.underline(), underline);
    QVERIFY(!font.strikeOut());
}

void TestForm1Layout::fontsInsideFramesAreTheWindowFont()
{
    WindowFixture w;
    // A frame's caption font must not leak into the frame's children.
    for (QWidget *inner : std::initializer_list<QWidget *>{
             w.textBoxes().Text1, w.labels().Label1, w.textBoxes().Text7, w.labels().Label7}) {
        // Qt passes a widget's font down to children that set none of their own. The frames use
        // Times New Roman at 15 pixels, so a leak would show here as another family and as 15
        // instead of 11.
        QCOMPARE(inner->font().families(), w.form->font().families());
        QCOMPARE(inner->font().pixelSize(), 11);
        QVERIFY(!inner->font().bold());
    }
    // The button sets its own size, so keeping the frame's font out must not reset it to the
    // window's 11 pixels.
    QCOMPARE(w.buttons().Command3->font().pixelSize(), 13);
}

void TestForm1Layout::fontFacesShowCyrillic()
{
    WindowFixture w;
    const QStringList faces = {
        QStringLiteral("MS Sans Serif"),   QStringLiteral("Liberation Sans"),
        QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"),
        QStringLiteral("Book Antiqua"),    QStringLiteral("P052")};
    // These five controls cover the three faces: Command1 and Text1 the sans, Frame1 and Label8
    // the Times, Command5 the Book Antiqua.
    for (QWidget *control : std::initializer_list<QWidget *>{
             w.buttons().Command1, w.frames().Frame1, w.buttons().Command5, w.labels().Label8,
             w.textBoxes().Text1}) {
        // The resolved family may carry its foundry, as in "P052 [urw]".
        const QString resolved =
            QFontInfo(control->font()).family().section(QStringLiteral(" ["), 0, 0);
        // Unlike Listed(), this comparison is case-sensitive. The message names the control and
        // the family it got, as the bare condition would show neither.
        QVERIFY2(faces.contains(resolved),
                 qPrintable(control->objectName() + QStringLiteral(" got ") + resolved));
    }
}

void TestForm1Layout::labelsAreOpaqueAndFixed()
{
    WindowFixture w;
    for (QLabel *label : w.form->findChildren<QLabel *>()) {
        QVERIFY(label->autoFillBackground());
        QCOMPARE(label->frameShape(), QFrame::NoFrame);
        // A bit test, because alignment() also carries the vertical flags; an equality check would
        // fail on a label that is left-aligned and vertically centred.
        QVERIFY(label->alignment() & Qt::AlignLeft);
        QCOMPARE(label->focusPolicy(), Qt::NoFocus);
    }
}

void TestForm1Layout::captionsFitTheirControls()
{
    WindowFixture w;
    // Label8 is blank at start-up; its later caption must fit as well.
    w.labels().Label8->setText(QStringLiteral("Наращенная сумма"));
    for (QLabel *label : w.form->findChildren<QLabel *>()) {
        // The advance is the width of the text on one line, so this comparison means something
        // only together with the wordWrap() check below. A label may fill its width exactly, while
        // the buttons further down must have at least one pixel to spare.
        QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(),
                 qPrintable(label->objectName()));
        QVERIFY(!label->wordWrap());
    }
    for (QPushButton *button : w.form->findChildren<QPushButton *>()) {
        QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) < button->width(),
                 qPrintable(button->objectName()));
    }
}

void TestForm1Layout::okCaptionsAreCyrillic()
{
    WindowFixture w;
    // Cyrillic О and К look the same as Latin O and K but have other code points. The escapes make
    // the difference visible here, where a typed literal could hold either pair unnoticed.
    const QString cyrillicOk = QString::fromUtf16(u"\u041E\u041A");
    QCOMPARE(w.buttons().Command3->text(), cyrillicOk);
    QCOMPARE(w.buttons().Command4->text(), cyrillicOk);
}

void TestForm1Layout::noDefaultButton()
{
    WindowFixture w;
    for (QPushButton *button : w.form->findChildren<QPushButton *>()) {
        QVERIFY(!button->isDefault());
        // In a dialog, an autoDefault button becomes the default when it gets the focus and then
        // answers Enter, so checking isDefault() alone would miss that case.
        QVERIFY(!button->autoDefault());
    }
}

void TestForm1Layout::resizingMovesNothing()
{
    WindowFixture w;
    const QRect picture = w.picture()->geometry();
    const QRect exit = w.buttons().Command5->geometry();
    // Growing the window would move or stretch controls held by a layout or anchored to an edge.
    // The picture and Command5, near the right and bottom edges, would show it first.
    w.form->resize(1200, 900);
    QCOMPARE(w.picture()->geometry(), picture);
    QCOMPARE(w.buttons().Command5->geometry(), exit);
    // The minimum size limits this request to 682 by 556, so the check covers the way back from
    // the larger size, not a window of 300 by 200.
    w.form->resize(300, 200);
    QCOMPARE(w.picture()->geometry(), picture);
    w.form->showMaximized();
    QCOMPARE(w.buttons().Command5->geometry(), exit);
}

// Every control lies inside the smallest size the window takes, «ВЫХОД» and the graph's
// fields included; a smaller size asked for is refused.
void TestForm1Layout::cannotBeShrunkOverItsControls()
{
    WindowFixture w;
    QCOMPARE(w.form->minimumSize(), QSize(682, 556));
    // The tightest fits are the right edge of the picture and Text8, at 192 + 473 = 665 and 352 +
    // 313 = 665 of 682, and the bottom edge of Frame2 and Command5, at 296 + 257 = 553 and 512 +
    // 41 = 553 of 556.
    const QRect smallest(QPoint(0, 0), w.form->minimumSize());
    // Only direct children have their geometry in the window's coordinates. A field inside a frame
    // is measured from the frame, so comparing it with this rectangle would prove nothing.
    for (QWidget *control : w.form->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // A child that is a window of its own, such as a dialog, has its position in screen
        // coordinates and is left out.
        if (!control->isWindow())
            QVERIFY2(smallest.contains(control->geometry()), qPrintable(control->objectName()));
    }
    w.form->resize(300, 200);
    QCOMPARE(w.form->size(), QSize(682, 556));
}

void TestForm1Layout::onlyEntryFieldsHoldAtMost32766Characters()
{
    WindowFixture w;
    // The nine fields inside the frames; the result box outside them has no limit.
    for (QLineEdit *field : w.form->findChildren<QLineEdit *>()) {
        // The parent tells the two kinds apart: entry fields sit in a frame, and the result box
        // sits directly on the form.
        const bool entryField = field->parentWidget() != w.form.get();
        // QLineEdit's own default is 32767, so neither value comes for free: the entry fields need
        // one less, and the result box has to be raised explicitly.
        QCOMPARE(field->maxLength(), entryField ? 32766 : std::numeric_limits<int>::max());
    }
}

void TestForm1Layout::icon()
{
    WindowFixture w;
    const QImage image = app::Form1Icon();
    // Asking at the icon's own 48 by 48 size avoids scaling, which would blend pixels and make the
    // exact comparison below fail.
    const QImage shown = w.form->windowIcon().pixmap(QSize(48, 48)).toImage();
    // Images of different formats never compare equal, so the indexed source and the image taken
    // from the pixmap are both converted to the same format first.
    QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32),
             image.convertToFormat(QImage::Format_ARGB32));
    QCOMPARE(image.size(), QSize(48, 48));
    QCOMPARE(image.format(), QImage::Format_Indexed8);
    QVERIFY(image.colorCount() <= 256);
    // A 1-bit mask: every pixel fully transparent or fully opaque, and both kinds present.
    bool clear = false;
    bool opaque = false;
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 48; ++x) {
            // pixel() looks the index up in the colour table, so the transparency checked here is
            // that of the table entry each pixel uses. Unused entries are not checked.
            const int alpha = qAlpha(image.pixel(x, y));
            QVERIFY(alpha == 0 || alpha == 255);
            (alpha == 0 ? clear : opaque) = true;
        }
    }
    // Requiring both kinds catches a lost mask, which leaves every pixel opaque, and an image that
    // is wholly transparent.
    QVERIFY(clear && opaque);
}

void TestForm1Layout::accessibleNames()
{
    WindowFixture w;
    QCOMPARE(w.labels().Label1->buddy(), w.textBoxes().Text1);
    QCOMPARE(w.labels().Label10->buddy(), w.textBoxes().Text10);
    QCOMPARE(w.textBoxes().Text1->accessibleName(), QStringLiteral("Сумма кредита"));
    // Label8 is blank at start-up and cannot supply this name, so the result box has to carry its
    // own. The same goes for the picture, which has no caption.
    QCOMPARE(w.textBoxes().Text8->accessibleName(), QStringLiteral("Наращенная сумма"));
    QCOMPARE(w.picture()->accessibleName(), QStringLiteral("График наращенной суммы"));
}

// A theme whose inactive face differs from the active one (Adwaita's #f6f5f4 and #fafaf9):
// the window behind the frames and the picture keeps their face, or they show as faint
// rectangles while a message box is active.
void TestForm1Layout::inactiveWindowKeepsOneFace()
{
    WindowFixture w;
    QPalette theme = QApplication::palette();
    theme.setColor(QPalette::Active, QPalette::Button, QColor(0xfafaf9));
    theme.setColor(QPalette::Inactive, QPalette::Button, QColor(0xf6f5f4));
    // The palette is set after the window has been built, so colours fixed once at construction
    // would not pass: the window has to respond to the change and bring the inactive face in line
    // with the active one.
    w.form->setPalette(theme);
    const QWidget *surfaces[] = {w.form.get(), w.frames().Frame1, w.frames().Frame2, w.picture(),
                                 w.labels().Label8};
    for (const QWidget *surface : surfaces) {
        // name() gives the colour as #rrggbb text, so a failure prints both colours in readable
        // form.
        QCOMPARE(surface->palette().color(QPalette::Inactive, QPalette::Button).name(),
                 QStringLiteral("#fafaf9"));
    }
}

void TestForm1Layout::nothingNamelessForScreenReaders_data()
{
    QTest::addColumn<QString>("done");           // what the user has done
    QTest::addColumn<QStringList>("textLabels"); // the labels a screen reader then finds
    // Four labels from Frame1, then five from Frame2. The texts that occur in both frames must be
    // listed twice, because the sorted lists are compared entry by entry.
    const QStringList inputs{
        "Сумма кредита",       "ставка налога на %",  "число периодов наращения",
        "Ставка наращения(%)", "Сумма кредита",       "ставка налога на %",
        "число периодов",      "Ставка наращения(%)", "Шаг"};
    // The largest sum's heading is there, hidden, until a graph shows it.
    QTest::newRow("started") << "" << QStringList{"Наращенная сумма:"} + inputs;
    // The two headings differ only by the colon: Label8 gets its text from the calculation, while
    // Label12 has had its own from the start.
    QTest::newRow("after a calculation")
        << "calculation" << QStringList{"Наращенная сумма", "Наращенная сумма:"} + inputs;
    // 100 × (1 + 0.1 × 3 × 0.9)
    QTest::newRow("after a graph") << "graph" << QStringList{"Наращенная сумма:", "127"} + inputs;
}

// Every object a screen reader finds in the window has a name: a label with no text (the
// result's heading before a calculation, the largest sum before a graph) is left out of the
// tree until it has one.
void TestForm1Layout::nothingNamelessForScreenReaders()
{
    QFETCH(QString, done);
    QFETCH(QStringList, textLabels);
    WindowFixture w;
    if (done == QLatin1String("calculation"))
        w.calculate({.loanSum = "100", .taxRate = "0.1", .periods = "3", .accrualRate = "0.1"});
    else if (done == QLatin1String("graph"))
        w.graph({.loanSum = "100",
                 .taxRate = "0.1",
                 .periods = "3",
                 .accrualRate = "0.1",
                 .step = "1"});

    QStringList nameless;
    QStringList labels;
    // The queue walks the accessibility tree level by level from the form: nodes are taken from
    // the front and their children are added at the back.
    QList<QAccessibleInterface *> pending{QAccessible::queryAccessibleInterface(w.form.get())};
    while (!pending.isEmpty()) {
        QAccessibleInterface *node = pending.takeFirst();
        QVERIFY(node != nullptr && node->isValid());
        const QString name = node->text(QAccessible::Name);
        // Trimming makes a name of spaces count as missing, since a screen reader would have
        // nothing to say for it.
        if (name.trimmed().isEmpty())
            nameless << QStringLiteral("%1 %2").arg(node->object()->objectName()).arg(node->role());
        if (node->role() == QAccessible::StaticText)
            labels << name;
        for (int i = 0; i < node->childCount(); ++i) {
            QAccessibleInterface *child = node->child(i);
            QVERIFY(child != nullptr);
            // Leaving blank labels out of the tree shifts the index of those after them. A child
            // must therefore report the same index it was fetched by, and its parent must be this
            // node, or a screen reader stepping sideways or upwards would get lost.
            QCOMPARE(node->indexOfChild(child), i);
            QCOMPARE(child->parent(), node);
            pending << child;
        }
    }
    QCOMPARE(nameless, QStringList());
    // Sorting both lists makes the result independent of the order of the walk, while missing,
    // extra and repeated labels still fail.
    labels.sort();
    textLabels.sort();
    QCOMPARE(labels, textLabels);
}

void TestForm1Layout::modeGroupsFollowTheLayout_data()
{
    QTest::addColumn<bool>("graph");
    QTest::addColumn<QString>("frame");
    QTest::newRow("calculation") << false << QStringLiteral("Frame1");
    QTest::newRow("graph") << true << QStringLiteral("Frame2");
}

// The groups the handlers use, held against the built widgets: each frame's fields with the
// label just above each, walked top to bottom onto the frame's one button.
void TestForm1Layout::modeGroupsFollowTheLayout()
{
    QFETCH(bool, graph);
    QFETCH(QString, frame);
    WindowFixture w;
    const app::Form1::ModeGroup &group = graph ? w.form->graphGroup() : w.form->calculationGroup();
    // Compares addresses, so modeGroups() has to refer to the very groups the two accessors
    // return, with the calculation at index 0 and the graph at index 1.
    QCOMPARE(w.form->modeGroups()[graph ? 1 : 0], &group);
    QCOMPARE(group.frame->objectName(), frame);
    // The button that chooses a mode and the frame it belongs to carry the same words, as Command1
    // and Frame1 both do with «Расчёт показателя».
    QCOMPARE(group.frame->caption(), group.modeButton->text());
    QCOMPARE(group.modeButton->parentWidget(), w.form.get());

    const QList<QPushButton *> buttons =
        group.frame->findChildren<QPushButton *>(Qt::FindDirectChildrenOnly);
    QCOMPARE(buttons, QList<QPushButton *>{group.ok});

    QSet<QLineEdit *> inFrame;
    for (QLineEdit *field : group.frame->findChildren<QLineEdit *>(Qt::FindDirectChildrenOnly)) {
        inFrame.insert(field);
    }
    QSet<QLineEdit *> checked;
    for (const app::Form1::EntryField &entry : group.fields) {
        checked.insert(entry.field);
    }
    QSet<QLineEdit *> chained;
    for (QLineEdit *field : group.enterChain) {
        chained.insert(field);
    }
    // A set drops duplicates, so equal sizes prove that no field is listed twice. The same
    // reasoning applies to the chain below: Text1 entered twice in Frame1 would leave the set at
    // four while the chain counts five.
    QCOMPARE(checked.size(), qsizetype(group.fields.size()));
    QCOMPARE(checked, inFrame);
    QCOMPARE(chained, inFrame);
    QCOMPARE(qsizetype(group.enterChain.size()), inFrame.size());

    for (std::size_t i = 1; i < group.enterChain.size(); ++i) {
        // The comparison is strict, so two fields at the same height would fail. In Frame1 the
        // tops run 40, 80, 120, 160.
        QVERIFY(group.enterChain[i - 1]->geometry().top() < group.enterChain[i]->geometry().top());
    }
    // QRect::bottom() is top + height - 1, so Text9 ends at 160 + 19 - 1 = 178, above Command3 at
    // 184.
    QVERIFY(group.enterChain.back()->geometry().bottom() < group.ok->geometry().top());

    // Each caption is the frame's label nearest above its field, and every label there is one.
    const QList<QLabel *> labels = group.frame->findChildren<QLabel *>(Qt::FindDirectChildrenOnly);
    QCOMPARE(labels.size(), qsizetype(group.fields.size()));
    for (const app::Form1::EntryField &entry : group.fields) {
        const QRect field = entry.field->geometry();
        // Finds the lowest label that still starts above the field. For Text2 at 80, Label1 at 24
        // and Label2 at 64 qualify and Label2 wins; Label3 at 104 lies below the field and is
        // passed over.
        QLabel *nearest = nullptr;
        for (QLabel *label : labels) {
            if (label->geometry().top() < field.top() &&
                (!nearest || label->geometry().top() > nearest->geometry().top())) {
                nearest = label;
            }
        }
        QVERIFY2(nearest == entry.caption, qPrintable(entry.field->objectName()));
        QCOMPARE(entry.caption->geometry().left(), field.left());
        // The buddy link and the accessible name are separate settings, so both are checked
        // against the caption found by position.
        QCOMPARE(entry.caption->buddy(), entry.field);
        QCOMPARE(entry.field->accessibleName(), entry.caption->text());
    }
}

using Role = app::ParameterRole;
// Lets QTest keep the enum in a data column. The macro specialises a Qt template, so it must stand
// at global scope, outside the unnamed namespace, and before the first use of the type in a
// column.
Q_DECLARE_METATYPE(app::ParameterRole)

void TestForm1Layout::rolesNameTheFields_data()
{
    QTest::addColumn<bool>("graph");
    QTest::addColumn<Role>("role");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("caption");

    QTest::newRow("calculation, loan sum") << false << Role::LoanSum << "Text1"
                                           << "Label1";
    QTest::newRow("calculation, tax rate") << false << Role::TaxRate << "Text2"
                                           << "Label2";
    QTest::newRow("calculation, periods") << false << Role::Periods << "Text3"
                                          << "Label3";
    // The accrual rate is the fourth field of each frame but has the number 9 here and 10 in the
    // graph, so a role cannot be worked out from the number in a field's name.
    QTest::newRow("calculation, accrual rate") << false << Role::AccrualRate << "Text9"
                                               << "Label9";
    QTest::newRow("calculation has no step") << false << Role::Step << ""
                                             << "";
    QTest::newRow("graph, loan sum") << true << Role::LoanSum << "Text4"
                                     << "Label4";
    QTest::newRow("graph, tax rate") << true << Role::TaxRate << "Text5"
                                     << "Label5";
    QTest::newRow("graph, periods") << true << Role::Periods << "Text6"
                                    << "Label6";
    QTest::newRow("graph, accrual rate") << true << Role::AccrualRate << "Text10"
                                         << "Label10";
    QTest::newRow("graph, step") << true << Role::Step << "Text7"
                                 << "Label7";
}

void TestForm1Layout::rolesNameTheFields()
{
    QFETCH(bool, graph);
    QFETCH(Role, role);
    QFETCH(QString, field);
    QFETCH(QString, caption);
    WindowFixture w;
    const app::Form1::ModeGroup &group = graph ? w.form->graphGroup() : w.form->calculationGroup();
    // Gives null when the group has no field for the role, as with Step in the calculation. Names
    // are compared instead of pointers so that this case fits the same line.
    platform::TextBox *found = group.field(role);
    QCOMPARE(found ? found->objectName() : QString(), field);
    // field() returns only the text box, so the entry is searched for again to reach its caption.
    // A role that is absent ends at end(), which must not be dereferenced.
    const auto entry = std::find_if(group.fields.begin(), group.fields.end(),
                                    [role](const auto &e) { return e.role == role; });
    QCOMPARE(entry != group.fields.end() ? entry->caption->objectName() : QString(), caption);
}

// Distinct values in every field land in the parameter of the field's role.
void TestForm1Layout::readParametersByRole()
{
    WindowFixture w;
    w.fillGraph({.loanSum = "1000.5",
                 .taxRate = "0.13",
                 .periods = "7.6",
                 .accrualRate = "0.05",
                 .step = "0.25"});
    const auto read = w.form->readParameters(w.form->graphGroup());
    // Checked before std::get, which throws if the fields were refused and the variant holds a
    // Refusal.
    QVERIFY(std::holds_alternative<app::Form1::Parameters>(read));
    const app::Form1::Parameters &p = std::get<app::Form1::Parameters>(read);
    QCOMPARE(p.terms.loanSum, 1000.5f);
    QCOMPARE(p.terms.taxRate, 0.13f);
    // The entered 7.6 is rounded to 8, not cut down to 7. The cast gives both sides of QCOMPARE
    // the same type.
    QCOMPARE(p.periods(), std::int16_t(8));
    QCOMPARE(p.terms.accrualRate, 0.05f);
    QCOMPARE(p.step, 0.25);

    // A second window keeps the graph values above out of reach, so a calculation that read the
    // wrong frame would not find them.
    WindowFixture c;
    c.fillCalculation({.loanSum = "2", .taxRate = "0.5", .periods = "3", .accrualRate = "0.25"});
    const auto calculation = c.form->readParameters(c.form->calculationGroup());
    QVERIFY(std::holds_alternative<app::Form1::Parameters>(calculation));
    const app::Form1::Parameters &q = std::get<app::Form1::Parameters>(calculation);
    QCOMPARE(q.terms.loanSum, 2.0f);
    QCOMPARE(q.terms.taxRate, 0.5f);
    QCOMPARE(q.periods(), std::int16_t(3));
    QCOMPARE(q.terms.accrualRate, 0.25f);
    // The calculation has no step field, so its step must come back as zero and not as a leftover
    // value.
    QCOMPARE(q.step, 0.0);
}

void TestForm1Layout::readParametersRefusesTooManyPeriods()
{
    WindowFixture w;
    w.fillGraph({.loanSum = "100",
                 .taxRate = "0.2",
                 .periods = "32768",
                 .accrualRate = "0.05",
                 .step = "1"});
    const auto read = w.form->readParameters(w.form->graphGroup());
    QVERIFY(std::holds_alternative<app::Form1::Refusal>(read));
    // The refusal points at the offending field, here the graph's periods in Text6, and not at the
    // calculation's Text3.
    const app::Form1::Refusal &refusal = std::get<app::Form1::Refusal>(read);
    // The wording is the end-to-end tests' to check.
    QCOMPARE(refusal.field, w.textBoxes().Text6);
}

void TestForm1Layout::qtSpeaksRussian()
{
    QTranslator translator;
    QVERIFY(app::InstallQtTranslations(translator));
    // The entry fields' own context menu.
    QCOMPARE(QCoreApplication::translate("QLineEdit", "&Paste"), QStringLiteral("В&ставить"));
    // Qt keeps only a pointer to an installed translator, so it is taken out before the local
    // object goes out of scope.
    QCoreApplication::removeTranslator(&translator);
}

// Creates the application object before any test runs, which the widgets, the font database and
// the palette all need. The .moc file is included below because a class with Q_OBJECT defined in a
// .cpp needs its meta-object code compiled in the same unit.
QTEST_MAIN(TestForm1Layout)
#include "test_form1_layout.moc"
