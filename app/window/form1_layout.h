// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "input/read_terms.h"

#include <QFont>
#include <QImage>

#include <span>
#include <variant>

namespace platform {
class CommandButton;
class Frame;
class Label;
class PictureBox;
class TextBox;
} // namespace platform

namespace app {

// The window's controls, grouped by kind. Each row of the layout names the slot its control
// fills, so the pointers are set while the controls are created and a misspelt name does not
// compile.
struct Form1Controls
{
    struct Buttons
    {
        platform::CommandButton *Command1, *Command2, *Command3, *Command4, *Command5;
    };
    struct Frames
    {
        platform::Frame *Frame1, *Frame2;
    };
    struct Labels
    {
        platform::Label *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8,
            *Label9, *Label10, *Label11, *Label12;
    };
    struct TextBoxes
    {
        platform::TextBox *Text1, *Text2, *Text3, *Text4, *Text5, *Text6, *Text7, *Text8, *Text9,
            *Text10;
    };
    struct Pictures
    {
        platform::PictureBox *Picture1;
    };
};

// The slot of a control; its alternative is the control's kind.
using ControlSlot = std::variant<
    platform::CommandButton * Form1Controls::Buttons::*, platform::Frame * Form1Controls::Frames::*,
    platform::Label * Form1Controls::Labels::*, platform::TextBox * Form1Controls::TextBoxes::*,
    platform::PictureBox * Form1Controls::Pictures::*>;

// In the order of ControlSlot's alternatives.
enum class ControlKind
{
    CommandButton,
    Frame,
    Label,
    TextBox,
    PictureBox
};

// The fonts of the layout. Every control names one; none inherits from its container.
enum class FontId
{
    Window,
    Bold,
    OkButton,
    ExitButton,
    FrameCaption,
    ResultHeading
};

// One control of the stored layout: places and sizes in twips, relative to the
// container's outer top-left corner.
struct ControlLayout
{
    const char *name;
    ControlSlot slot;
    platform::Frame *Form1Controls::Frames::*container; // nullptr: the window itself
    const char *caption; // UTF-8, marked for tr() under app::Form1; nullptr: no caption
    int left;
    int top;
    int width;
    int height;
    int tabIndex;
    FontId font;

    [[nodiscard]] constexpr ControlKind kind() const
    {
        return static_cast<ControlKind>(slot.index());
    }
};

// The parameter an entry field holds: the role the input step reads it by.
using ParameterRole = input::TermRole;

using TextBoxSlot = platform::TextBox *Form1Controls::TextBoxes::*;

// An entry field: the label that captions it, the parameter it holds and its place in the
// Enter chain (0 at the top of the frame). Its hint comes from its role.
struct EntryFieldLayout
{
    TextBoxSlot field;
    platform::Label *Form1Controls::Labels::*caption;
    ParameterRole role;
    int enterPlace;
};

// One of the two tasks of the window: the button that enters its mode, the frame it
// enables, the frame's entry fields (checked in the terms' order, input::Terms), and the
// frame's "ОК", where Enter on the last field of the chain goes.
struct ModeLayout
{
    platform::CommandButton *Form1Controls::Buttons::*modeButton;
    platform::Frame *Form1Controls::Frames::*frame;
    std::span<const EntryFieldLayout> fields;
    platform::CommandButton *Form1Controls::Buttons::*ok;
};

inline constexpr int ClientWidthTwips = 10230;
inline constexpr int ClientHeightTwips = 8340;
inline constexpr int EntryFieldMaxLength = 32766;

// The 30 controls of the window, in creation order (containers first).
[[nodiscard]] std::span<const ControlLayout> Form1Layout();

[[nodiscard]] const ModeLayout &CalculationModeLayout();
[[nodiscard]] const ModeLayout &GraphModeLayout();

// What a field of this role takes, UTF-8 and marked for tr() under app::Form1: its tooltip and
// a screen reader's description of it.
[[nodiscard]] const char *HintOf(ParameterRole role);

// The window's icon: 48 x 48 pixels, a palette of at most 256 colours, a 1-bit mask.
[[nodiscard]] QImage Form1Icon();

// The layout's font, sized in pixels (points * 96 / 72) so that a caption fits its fixed
// control at any dpi. Its first family is the layout's face where that is installed, else the
// installed face that stands in for it.
[[nodiscard]] QFont MakeFont(FontId id);

} // namespace app
