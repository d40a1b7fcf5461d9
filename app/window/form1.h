// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The program's one window. form1.cpp builds it from the stored layout (form1_layout.h) and
// connects each control's event to its handler; form1_handlers.cpp holds the handlers.
// Command1_Click and Command2_Click enter a task's mode; Command3_Click reads the fields
// (input::ReadTerms) and writes s into Text8; Command4_Click runs the graph command (RunGraph)
// on Picture1, which GraphReader then reads and prints; Command5_Click (and Ctrl+Q) ends the
// program.
// Message boxes, focus and the end of the program go through platform::FormServices.

#include "app/window/form1_layout.h"
#include "core/accrued_sum.h"
#include "core/sampling.h"

#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <variant>
#include <vector>

namespace platform {
class CommandButton;
class Frame;
class FormServices;
class Label;
class PictureBox;
class TextBox;
} // namespace platform

namespace app {

class GraphReader;

// The refusal of a step too small for the periods, naming the smallest step that works.
[[nodiscard]] QString TinyStepPrompt(std::int16_t periods);

class Form1 : public QWidget
{
    Q_OBJECT
public:
    using Buttons = Form1Controls::Buttons;
    using Frames = Form1Controls::Frames;
    using Labels = Form1Controls::Labels;
    using TextBoxes = Form1Controls::TextBoxes;

    // An entry field, the label that captions it and the parameter it holds.
    struct EntryField
    {
        platform::TextBox *field;
        platform::Label *caption;
        ParameterRole role;
    };

    // The controls of one task, resolved from its ModeLayout.
    struct ModeGroup
    {
        platform::CommandButton *modeButton;
        platform::Frame *frame;
        std::vector<EntryField> fields;              // checked in the terms' order (input::Terms)
        std::vector<platform::TextBox *> enterChain; // top to bottom
        platform::CommandButton *ok;

        // The field that holds a parameter; null when the task has none.
        [[nodiscard]] platform::TextBox *field(ParameterRole role) const;
    };

    // A task's parameters as the handlers use them: the sum and the rates rounded to single,
    // the periods whole, the step as typed (0 where the task has none); nothing sampled yet.
    using Parameters = core::GraphSetup;
    // The field a handler refuses, and the warning it gets.
    struct Refusal
    {
        platform::TextBox *field;
        QString prompt;
    };

    // pictureRatio fixes Picture1's device pixel ratio (0 follows the screen).
    explicit Form1(platform::FormServices &services, QWidget *parent = nullptr,
                   qreal pictureRatio = 0);

    [[nodiscard]] const Buttons &buttons() const { return m_buttons; }
    [[nodiscard]] const Frames &frames() const { return m_frames; }
    [[nodiscard]] const Labels &labels() const { return m_labels; }
    [[nodiscard]] const TextBoxes &textBoxes() const { return m_text; }
    [[nodiscard]] platform::PictureBox *picture() const { return m_pictures.Picture1; }
    [[nodiscard]] GraphReader *graphReader() const { return m_graphReader; }

    [[nodiscard]] const ModeGroup &calculationGroup() const { return m_calculation; }
    [[nodiscard]] const ModeGroup &graphGroup() const { return m_graph; }
    // Both groups, calculation first.
    [[nodiscard]] std::span<const ModeGroup *const, 2> modeGroups() const { return m_groups; }

    // The fields of a task read by their roles, in the order the task checks them
    // (input::ReadTerms), with the step as typed.
    [[nodiscard]] std::variant<Parameters, Refusal> readParameters(const ModeGroup &mode) const;

    // Both "ОК" commands end a successful run with its two halves.
    void ReturnToStartMode();

private:
    // A control that takes the focus, with its place in the tab order.
    struct TabStop
    {
        int tabIndex;
        QWidget *control;
    };

    // Building the window (form1.cpp).
    void buildFromLayout();
    [[nodiscard]] std::vector<TabStop> createControls();
    QWidget *createControl(const ControlLayout &c);
    // The group that a slot for this kind of control points into.
    Buttons &groupOf(platform::CommandButton *) { return m_buttons; }
    Frames &groupOf(platform::Frame *) { return m_frames; }
    Labels &groupOf(platform::Label *) { return m_labels; }
    TextBoxes &groupOf(platform::TextBox *) { return m_text; }
    Form1Controls::Pictures &groupOf(platform::PictureBox *) { return m_pictures; }
    static void orderTabs(std::vector<TabStop> focusable);
    [[nodiscard]] ModeGroup resolve(const ModeLayout &mode) const;
    void describeForScreenReaders();
    void addQuitKeys();
    void bindEvents();

    // The handlers and the modes they move between (form1_handlers.cpp).
    // The halves of ReturnToStartMode: the frames closed and the mode buttons open again;
    // the captions of all entry fields dimmed.
    void reopenModeButtons();
    void disableInputLabels();
    void enterMode(const ModeGroup &entered);

    void Form_Load();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();

    void NumericFieldFilter(platform::TextBox *field);
    void EnterChain(QWidget *successor, int keyAscii);

    // readParameters; a refused field is warned of.
    [[nodiscard]] std::optional<Parameters> checkedParameters(const ModeGroup &mode);
    void warnParameter(platform::TextBox *field, const QString &prompt);
    void showSumFailure(const ModeGroup &mode, core::SumFailure failure);

    platform::FormServices &m_services;
    qreal m_pictureRatio;
    Buttons m_buttons{};
    Frames m_frames{};
    Labels m_labels{};
    TextBoxes m_text{};
    Form1Controls::Pictures m_pictures{};
    ModeGroup m_calculation{};
    ModeGroup m_graph{};
    std::array<const ModeGroup *, 2> m_groups{&m_calculation, &m_graph};
    GraphReader *m_graphReader = nullptr; // owned by Picture1
};

} // namespace app
