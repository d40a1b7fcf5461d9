/*
 * Holds the window's fixed data, one table of controls and one of fonts, and turns a font entry
 * into a QFont. Form1 walks the control table in row order to create its widgets and asks MakeFont
 * for the font each row names. Both tables are compile-time constants, so nothing here changes
 * while the program runs.
 */
#include "app/form1_layout.h"

#include <QStringList>

#include <array>
#include <cmath>

namespace app {

namespace {

using K = ControlKind;
using F = FontId;

// A row gives name, kind, container, caption, left, top, width, height, tab index and font. Places
// count from the container: Text1 at 240, 600 is 16, 40 pixels inside Frame1, itself at 16, 40, so
// it sits at 32, 80 in the window. Keep the array size equal to the number of rows: a larger size
// would add rows with null names.
constexpr std::array<ControlLayout, 30> layout{{
    {"Command1", K::CommandButton, "Form1", "Расчёт показателя", 240, 120, 2295, 375, 0, F::Bold},
    {"Frame1", K::Frame, "Form1", "Расчёт показателя", 240, 600, 2295, 3255, 1, F::FrameCaption},
    {"Command2", K::CommandButton, "Form1", "Построение графика", 240, 3960, 2295, 375, 16,
     F::Bold},
    {"Frame2", K::Frame, "Form1", "Построение графика", 240, 4440, 2295, 3855, 2, F::FrameCaption},
    {"Label8", K::Label, "Form1", "Наращенная сумма:", 2880, 120, 2295, 375, 23, F::ResultHeading},
    {"Text8", K::TextBox, "Form1", nullptr, 5280, 120, 4695, 405, 15, F::Window},
    {"Picture1", K::PictureBox, "Form1", nullptr, 2880, 720, 7095, 6375, 14, F::Window},
    {"Label12", K::Label, "Form1", "Наращенная сумма:", 2880, 7200, 1935, 375, 29, F::Bold},
    {"Label11", K::Label, "Form1", "", 4920, 7200, 1335, 375, 28, F::Window},
    {"Command5", K::CommandButton, "Form1", "ВЫХОД", 5280, 7680, 2295, 615, 13, F::ExitButton},
    {"Label1", K::Label, "Frame1", "Сумма кредита", 240, 360, 1335, 255, 10, F::Window},
    {"Text1", K::TextBox, "Frame1", nullptr, 240, 600, 1815, 285, 3, F::Window},
    {"Label2", K::Label, "Frame1", "ставка налога на %", 240, 960, 1815, 255, 11, F::Window},
    {"Text2", K::TextBox, "Frame1", nullptr, 240, 1200, 1815, 285, 4, F::Window},
    {"Label3", K::Label, "Frame1", "число периодов наращения", 240, 1560, 1935, 255, 12, F::Window},
    {"Text3", K::TextBox, "Frame1", nullptr, 240, 1800, 1815, 285, 5, F::Window},
    {"Label9", K::Label, "Frame1", "Ставка наращения(%)", 240, 2160, 1815, 255, 25, F::Window},
    {"Text9", K::TextBox, "Frame1", nullptr, 240, 2400, 1815, 285, 24, F::Window},
    {"Command3", K::CommandButton, "Frame1", "ОК", 600, 2760, 1095, 375, 17, F::OkButton},
    {"Label4", K::Label, "Frame2", "Сумма кредита", 240, 360, 1455, 255, 19, F::Window},
    {"Text4", K::TextBox, "Frame2", nullptr, 240, 600, 1815, 285, 6, F::Window},
    {"Label5", K::Label, "Frame2", "ставка налога на %", 240, 960, 1575, 255, 20, F::Window},
    {"Text5", K::TextBox, "Frame2", nullptr, 240, 1200, 1815, 285, 7, F::Window},
    {"Label6", K::Label, "Frame2", "число периодов", 240, 1560, 1575, 255, 21, F::Window},
    {"Text6", K::TextBox, "Frame2", nullptr, 240, 1800, 1815, 285, 8, F::Window},
    {"Label10", K::Label, "Frame2", "Ставка наращения(%)", 240, 2160, 1695, 255, 27, F::Window},
    {"Text10", K::TextBox, "Frame2", nullptr, 240, 2400, 1815, 285, 26, F::Window},
    {"Label7", K::Label, "Frame2", "Шаг", 240, 2760, 1095, 255, 22, F::Window},
    {"Text7", K::TextBox, "Frame2", nullptr, 240, 3000, 1815, 285, 9, F::Window},
    {"Command4", K::CommandButton, "Frame2", "ОК", 600, 3360, 1095, 375, 18, F::OkButton},
}};

// The rows must follow the order of FontId, because FontOf uses the enumerator as the index.
constexpr std::array<FontSpec, 6> fonts{{
    {"MS Sans Serif", "Liberation Sans", 8.25, 400, false, false},     // Window
    {"MS Sans Serif", "Liberation Sans", 8.25, 700, false, false},     // Bold
    {"MS Sans Serif", "Liberation Sans", 9.75, 700, false, false},     // OkButton
    {"Book Antiqua", "P052", 14.25, 700, true, true},                  // ExitButton
    {"Times New Roman", "Liberation Serif", 11.25, 400, false, false}, // FrameCaption
    {"Times New Roman", "Liberation Serif", 12.0, 700, false, true},   // ResultHeading
}};

} // namespace

// The span views static storage, so pointers to its rows stay valid for the whole run; Form1
// relies on this when it sorts the tab stops.
std::span<const ControlLayout> Form1Layout()
{
    return layout;
}

const FontSpec &FontOf(FontId id)
{
    // The index is not checked, so a new FontId needs a row in the table.
    return fonts[static_cast<std::size_t>(id)];
}

QFont MakeFont(FontId id)
{
    const FontSpec &wanted = FontOf(id);
    QFont font;
    font.setFamilies({QString::fromUtf8(wanted.face), QString::fromUtf8(wanted.fallback)});
    // The sizes in the table give whole pixels: 8.25 points make 11, 9.75 make 13 and 14.25 make
    // 19. Rounding keeps a tiny floating-point error from costing a pixel in the cast.
    font.setPixelSize(static_cast<int>(std::lround(wanted.points * 96.0 / 72.0)));
    // Only two weights come out: 700 and above is bold, anything lower is normal.
    font.setWeight(wanted.weight >= 700 ? QFont::Bold : QFont::Normal);
    font.setItalic(wanted.italic);
    font.setUnderline(wanted.underline);
    // A new QFont starts from the application's default font, so this is set outright like the
    // other attributes rather than inherited.
    font.setStrikeOut(false);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

} // namespace app
