// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The one window of the program and everything it does.
//
// The window is built from the stored layout (form1_layout.h) and Form_Load puts it
// into StartMode. No variable holds the mode: StartMode, CalculationMode and GraphMode
// are patterns of the Enabled flags of the two frames, the two mode buttons and the nine
// input labels. The layout's two ModeLayouts name, for each task, its mode button, its
// frame, the frame's entry fields with their captions, and its "ОК"; every handler below
// works on those groups. Command1 ("Расчёт показателя") and Command2 ("Построение
// графика") enter their mode through EnterMode: their frame enabled, the other disabled,
// the focus on the frame's first field. Command5 ("ВЫХОД") ends the program through the
// services.
//
// Every entry field runs NumericFieldFilter on each change of its text (anything but
// digits and points empties it) and EnterChain on each key (Enter moves the focus down
// the frame to its "ОК").
//
// Command3 ("ОК" of Frame1) runs ParameterCheck, refuses a number of periods beyond the
// 16-bit range, converts the four fields, calls core::s and writes the sum into Text8,
// then returns to StartMode with Picture1 cleared: the clearing comes between the two
// halves of ReturnToStartMode (ReopenModeButtons, then DisableInputLabels). Command4 ("ОК"
// of Frame2) runs the same check and also refuses a step that would give too many
// vertices (core::WithinVertexBound, exact), opens a page on Picture1 and clears it, runs
// core::SamplingPass for the largest sum and DrawGraph for the curve, shows the page, writes
// the largest sum into Label11 and runs ReturnToStartMode whole; a failure of s discards
// the page, so the last graph and its labels stay on screen. Both
// then rest the focus on their own mode button, since their frame is disabled. A failure
// of s shows its message box and stops the command with the window as it was, then puts
// the focus on the frame's first field with its text selected; the program goes on.
// Every entry field has a tooltip saying what it takes; the refusal of a step names the
// smallest step that works (core::SmallestStepText).
//
// Picture1's GraphReader (graph_reader.h) reads the graph for the user: the vertex under
// the pointer or the keys, and the context menu that copies or saves the picture and copies
// the values. Command4 hands it each graph it shows, Command3 tells it of the clearing.
//
// Message boxes, the save dialog, the end of the program and focus moves go through
// platform::FormServices, which tests replace with a fake.

#include "app/form1_layout.h"
#include "core/accrued_sum.h"

#include <QWidget>

#include <array>
#include <span>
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

class Form1 : public QWidget
{
    Q_OBJECT
public:
    using Buttons = Form1Controls::Buttons;
    using Frames = Form1Controls::Frames;
    using Labels = Form1Controls::Labels;
    using TextBoxes = Form1Controls::TextBoxes;

    // An entry field and the label that captions it.
    struct EntryField
    {
        platform::TextBox *field;
        platform::Label *caption;
        const char *hint; // UTF-8
    };

    // The controls of one task, resolved from its ModeLayout.
    struct ModeGroup
    {
        platform::CommandButton *modeButton;
        platform::Frame *frame;
        std::vector<EntryField> fields;              // in the order the parameter check reads them
        std::vector<platform::TextBox *> enterChain; // top to bottom
        platform::CommandButton *ok;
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

    // Both "ОК" commands end a successful run with its two halves.
    void ReturnToStartMode();

private:
    // A control that takes the focus, with its place in the tab order.
    struct TabStop
    {
        int tabIndex;
        QWidget *control;
    };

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
    void bindEvents();

    // The halves of ReturnToStartMode: the frames closed and the mode buttons open again;
    // the captions of all entry fields dimmed.
    void ReopenModeButtons();
    void DisableInputLabels();
    void EnterMode(const ModeGroup &entered);

    void Form_Load();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();

    void NumericFieldFilter(platform::TextBox *field);
    void EnterChain(QWidget *successor, int keyAscii);

    bool ParameterCheck(const ModeGroup &mode);
    bool PeriodsCheck(platform::TextBox *field);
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
