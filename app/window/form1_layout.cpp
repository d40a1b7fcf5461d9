// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/window/form1_layout.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QStringList>

#include <array>
#include <cmath>
#include <type_traits>

namespace app {

namespace {

using Buttons = Form1Controls::Buttons;
using Frames = Form1Controls::Frames;
using Labels = Form1Controls::Labels;
using TextBoxes = Form1Controls::TextBoxes;
using Pictures = Form1Controls::Pictures;
using Font = FontId;

constexpr platform::Frame *Frames::*Window = nullptr;

// ControlLayout::kind() reads the kind from the slot's alternative.
template <ControlKind kind, typename Slot>
constexpr bool KindIs =
    std::is_same_v<std::variant_alternative_t<std::size_t(kind), ControlSlot>, Slot>;
static_assert(KindIs<ControlKind::CommandButton, platform::CommandButton * Buttons::*>);
static_assert(KindIs<ControlKind::Frame, platform::Frame * Frames::*>);
static_assert(KindIs<ControlKind::Label, platform::Label * Labels::*>);
static_assert(KindIs<ControlKind::TextBox, platform::TextBox * TextBoxes::*>);
static_assert(KindIs<ControlKind::PictureBox, platform::PictureBox * Pictures::*>);

// The captions, each once, marked for Qt's translation system under the window's context;
// Form1 reads them through tr(). The two "ОК" are Cyrillic.
constexpr char CalculationCaption[] = QT_TRANSLATE_NOOP("app::Form1", "Расчёт показателя");
constexpr char GraphCaption[] = QT_TRANSLATE_NOOP("app::Form1", "Построение графика");
constexpr char AccruedSumHeading[] = QT_TRANSLATE_NOOP("app::Form1", "Наращенная сумма:");
constexpr char ExitCaption[] = QT_TRANSLATE_NOOP("app::Form1", "ВЫХОД");
constexpr char LoanSumCaption[] = QT_TRANSLATE_NOOP("app::Form1", "Сумма кредита");
constexpr char TaxRateCaption[] = QT_TRANSLATE_NOOP("app::Form1", "ставка налога на %");
constexpr char CalculationPeriodsCaption[] =
    QT_TRANSLATE_NOOP("app::Form1", "число периодов наращения");
constexpr char GraphPeriodsCaption[] = QT_TRANSLATE_NOOP("app::Form1", "число периодов");
constexpr char AccrualRateCaption[] = QT_TRANSLATE_NOOP("app::Form1", "Ставка наращения(%)");
constexpr char StepCaption[] = QT_TRANSLATE_NOOP("app::Form1", "Шаг");
constexpr char OkCaption[] = QT_TRANSLATE_NOOP("app::Form1", "ОК");

// The control's name and its slot, from one spelling.
#define BUTTON(control) #control, &Buttons::control
#define FRAME(control) #control, &Frames::control
#define LABEL(control) #control, &Labels::control
#define TEXT_BOX(control) #control, &TextBoxes::control
#define PICTURE(control) #control, &Pictures::control

constexpr std::array<ControlLayout, 30> layout{{
    {BUTTON(Command1), Window, CalculationCaption, 240, 120, 2295, 375, 0, Font::Bold},
    {FRAME(Frame1), Window, CalculationCaption, 240, 600, 2295, 3255, 1, Font::FrameCaption},
    {BUTTON(Command2), Window, GraphCaption, 240, 3960, 2295, 375, 16, Font::Bold},
    {FRAME(Frame2), Window, GraphCaption, 240, 4440, 2295, 3855, 2, Font::FrameCaption},
    {LABEL(Label8), Window, AccruedSumHeading, 2880, 120, 2295, 375, 23, Font::ResultHeading},
    {TEXT_BOX(Text8), Window, nullptr, 5280, 120, 4695, 405, 15, Font::Window},
    {PICTURE(Picture1), Window, nullptr, 2880, 720, 7095, 6375, 14, Font::Window},
    {LABEL(Label12), Window, AccruedSumHeading, 2880, 7200, 1935, 375, 29, Font::Bold},
    {LABEL(Label11), Window, "", 4920, 7200, 1335, 375, 28, Font::Window},
    {BUTTON(Command5), Window, ExitCaption, 5280, 7680, 2295, 615, 13, Font::ExitButton},
    {LABEL(Label1), &Frames::Frame1, LoanSumCaption, 240, 360, 1335, 255, 10, Font::Window},
    {TEXT_BOX(Text1), &Frames::Frame1, nullptr, 240, 600, 1815, 285, 3, Font::Window},
    {LABEL(Label2), &Frames::Frame1, TaxRateCaption, 240, 960, 1815, 255, 11, Font::Window},
    {TEXT_BOX(Text2), &Frames::Frame1, nullptr, 240, 1200, 1815, 285, 4, Font::Window},
    {LABEL(Label3), &Frames::Frame1, CalculationPeriodsCaption, 240, 1560, 1935, 255, 12,
     Font::Window},
    {TEXT_BOX(Text3), &Frames::Frame1, nullptr, 240, 1800, 1815, 285, 5, Font::Window},
    {LABEL(Label9), &Frames::Frame1, AccrualRateCaption, 240, 2160, 1815, 255, 25, Font::Window},
    {TEXT_BOX(Text9), &Frames::Frame1, nullptr, 240, 2400, 1815, 285, 24, Font::Window},
    {BUTTON(Command3), &Frames::Frame1, OkCaption, 600, 2760, 1095, 375, 17, Font::OkButton},
    {LABEL(Label4), &Frames::Frame2, LoanSumCaption, 240, 360, 1455, 255, 19, Font::Window},
    {TEXT_BOX(Text4), &Frames::Frame2, nullptr, 240, 600, 1815, 285, 6, Font::Window},
    {LABEL(Label5), &Frames::Frame2, TaxRateCaption, 240, 960, 1575, 255, 20, Font::Window},
    {TEXT_BOX(Text5), &Frames::Frame2, nullptr, 240, 1200, 1815, 285, 7, Font::Window},
    {LABEL(Label6), &Frames::Frame2, GraphPeriodsCaption, 240, 1560, 1575, 255, 21, Font::Window},
    {TEXT_BOX(Text6), &Frames::Frame2, nullptr, 240, 1800, 1815, 285, 8, Font::Window},
    {LABEL(Label10), &Frames::Frame2, AccrualRateCaption, 240, 2160, 1695, 255, 27, Font::Window},
    {TEXT_BOX(Text10), &Frames::Frame2, nullptr, 240, 2400, 1815, 285, 26, Font::Window},
    {LABEL(Label7), &Frames::Frame2, StepCaption, 240, 2760, 1095, 255, 22, Font::Window},
    {TEXT_BOX(Text7), &Frames::Frame2, nullptr, 240, 3000, 1815, 285, 9, Font::Window},
    {BUTTON(Command4), &Frames::Frame2, OkCaption, 600, 3360, 1095, 375, 18, Font::OkButton},
}};

#undef BUTTON
#undef FRAME
#undef LABEL
#undef TEXT_BOX
#undef PICTURE

// A control's frame is created before it, so that the frame is there to hold it.
constexpr bool containersComeFirst()
{
    for (std::size_t i = 0; i < layout.size(); ++i) {
        if (!layout[i].container) {
            continue;
        }
        bool found = false;
        for (std::size_t j = 0; j < i; ++j) {
            const auto *frame = std::get_if<platform::Frame * Frames::*>(&layout[j].slot);
            found = found || (frame && *frame == layout[i].container);
        }
        if (!found) {
            return false;
        }
    }
    return true;
}
static_assert(containersComeFirst());

// What each entry field takes. The rate captions say per cent while the sum takes fractions,
// and only a point separates decimals: the two commonest mistakes.
constexpr char NumberHint[] =
    QT_TRANSLATE_NOOP("app::Form1", "Только цифры и точка, например 1000 или 2.5.");
// The no-break space keeps the number and its per cent sign together when the tooltip wraps.
constexpr char RateHint[] = QT_TRANSLATE_NOOP(
    "app::Form1", "Доля, а не проценты: 13\u00a0% — это 0.13. Только цифры и точка.");
// The limit in the text is the largest value of std::int16_t, the type that carries the periods;
// keep the two in step.
constexpr char PeriodsHint[] = QT_TRANSLATE_NOOP(
    "app::Form1",
    "Число до 32767, например 12; дробное округляется до целого. Только цифры и точка.");
constexpr char StepHint[] =
    QT_TRANSLATE_NOOP("app::Form1", "Шаг в периодах, например 1 или 0.5. Только цифры и точка.");

using Role = ParameterRole;

// The check reads the fields in the terms' order (input::Terms), Enter walks them by enterPlace.
constexpr EntryFieldLayout calculationFields[] = {
    {&TextBoxes::Text1, &Labels::Label1, Role::LoanSum, 0},
    {&TextBoxes::Text2, &Labels::Label2, Role::TaxRate, 1},
    {&TextBoxes::Text3, &Labels::Label3, Role::Periods, 2},
    {&TextBoxes::Text9, &Labels::Label9, Role::AccrualRate, 3}};
constexpr ModeLayout calculationMode{&Buttons::Command1, &Frames::Frame1, calculationFields,
                                     &Buttons::Command3};

// The step is checked before the accrual rate, although Enter visits the rate first.
constexpr EntryFieldLayout graphFields[] = {
    {&TextBoxes::Text4, &Labels::Label4, Role::LoanSum, 0},
    {&TextBoxes::Text5, &Labels::Label5, Role::TaxRate, 1},
    {&TextBoxes::Text6, &Labels::Label6, Role::Periods, 2},
    {&TextBoxes::Text7, &Labels::Label7, Role::Step, 4},
    {&TextBoxes::Text10, &Labels::Label10, Role::AccrualRate, 3}};
constexpr ModeLayout graphMode{&Buttons::Command2, &Frames::Frame2, graphFields,
                               &Buttons::Command4};

// Each role once a task, and the Enter places a run from 0.
constexpr bool wellFormed(std::span<const EntryFieldLayout> fields)
{
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].enterPlace < 0 || std::size_t(fields[i].enterPlace) >= fields.size()) {
            return false;
        }
        for (std::size_t j = 0; j < i; ++j) {
            if (fields[j].role == fields[i].role || fields[j].enterPlace == fields[i].enterPlace) {
                return false;
            }
        }
    }
    return true;
}
static_assert(wellFormed(calculationFields) && wellFormed(graphFields));

// One font entry of the layout.
struct LayoutFont
{
    // MakeFont lists this family before the fallback, so Qt turns to the second when the first is
    // not installed.
    const char *face;
    const char *fallback; // a face from Debian's packages that shows Cyrillic
    // Converted to pixels in MakeFont; never handed to Qt as a point size.
    double points;
    int weight; // 400 regular, 700 bold
    bool italic;
    bool underline;
};

// The order must follow the enumerators of FontId, because MakeFont uses the enumerator's value as
// the index. An entry inserted in one list alone would shift the fonts of those after it.
constexpr std::array<LayoutFont, 6> fonts{{
    {"MS Sans Serif", "Liberation Sans", 8.25, 400, false, false},     // Window
    {"MS Sans Serif", "Liberation Sans", 8.25, 700, false, false},     // Bold
    {"MS Sans Serif", "Liberation Sans", 9.75, 700, false, false},     // OkButton
    {"Book Antiqua", "P052", 14.25, 700, true, true},                  // ExitButton
    {"Times New Roman", "Liberation Serif", 11.25, 400, false, false}, // FrameCaption
    {"Times New Roman", "Liberation Serif", 12.0, 700, false, true},   // ResultHeading
}};

// Installed under that very name. QFontDatabase::hasFamily would also resolve aliases, asking
// fontconfig anew at each call.
bool Installed(const QString &family)
{
    return !QFontDatabase::writingSystems(family).isEmpty();
}

} // namespace

// The span views a constant array with static storage, so it stays valid for the whole run.
// Callers must keep the row order when creating controls.
std::span<const ControlLayout> Form1Layout()
{
    return layout;
}

const ModeLayout &CalculationModeLayout()
{
    return calculationMode;
}

const ModeLayout &GraphModeLayout()
{
    return graphMode;
}

// Returns the untranslated source text, which describeForScreenReaders passes through tr() before
// making it a tooltip.
const char *HintOf(ParameterRole role)
{
    // Without a default label, compilers that warn about unhandled enumerators can point here when
    // a role is added.
    switch (role) {
    case ParameterRole::LoanSum:
        return NumberHint;
    case ParameterRole::TaxRate:
    case ParameterRole::AccrualRate:
        return RateHint;
    case ParameterRole::Periods:
        return PeriodsHint;
    // Leaving the switch instead of returning here gives the function a result on every path, so a
    // value outside the listed roles also gets the step's hint.
    case ParameterRole::Step:
        break;
    }
    return StepHint;
}

QFont MakeFont(FontId id)
{
    const LayoutFont &wanted = fonts[static_cast<std::size_t>(id)];
    const QString face = QString::fromUtf8(wanted.face);
    const QString fallback = QString::fromUtf8(wanted.fallback);
    QFont font;
    // A face the system lacks is asked for its stand-in directly: the font draws the same,
    // and Qt then need not ask fontconfig for the missing face's fallbacks in every script,
    // the dearest lookups of the window's start.
    if (Installed(face) || !Installed(fallback)) {
        font.setFamilies({face, fallback});
    } else {
        font.setFamilies({fallback});
    }
    font.setPixelSize(static_cast<int>(std::lround(wanted.points * 96.0 / 72.0)));
    font.setWeight(wanted.weight >= 700 ? QFont::Bold : QFont::Normal);
    font.setItalic(wanted.italic);
    font.setUnderline(wanted.underline);
    font.setStrikeOut(false);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

} // namespace app
