#pragma once

// The one window of the program and everything it does.
//
// The window is built from the stored layout (form1_layout.h) and Form_Load puts it
// into StartMode. No variable holds the mode: StartMode, CalculationMode and GraphMode
// are patterns of the Enabled flags of the two frames, the two mode buttons and the nine
// input labels. Command1 ("Расчёт показателя") enables Frame1 and focuses Text1;
// Command2 ("Построение графика") enables Frame2 and focuses Text4; Command5 ("ВЫХОД")
// ends the program through the services.
//
// Every entry field runs NumericFieldFilter on each change of its text (anything but
// digits and points empties it) and EnterChain on each key (Enter moves the focus down
// the frame to its "ОК").
//
// Command3 ("ОК" of Frame1) runs ParameterCheck, refuses a number of periods beyond the
// 16-bit range, converts the four fields, calls core::s and writes the sum into Text8,
// then returns to StartMode with Picture1 cleared. Command4 ("ОК" of Frame2) runs the
// same check and also refuses a step that would give too many vertices, clears
// Picture1, runs core::SamplingPass for the largest sum, DrawGraph for the curve, and
// writes the largest sum into Label11. A failure of s shows its message box and stops
// the command with the window as it was; the program goes on.
//
// Message boxes, the end of the program and focus moves go through
// platform::FormServices, which tests replace with a fake.

#include "core/accrued_sum.h"

#include <QWidget>

#include <array>
#include <initializer_list>

namespace platform {
class CommandButton;
class Frame;
class FormServices;
class Label;
class PictureBox;
class TextBox;
} // namespace platform

namespace app {

class Form1 : public QWidget
{
    Q_OBJECT
public:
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

    explicit Form1(platform::FormServices &services, QWidget *parent = nullptr);

    [[nodiscard]] const Buttons &buttons() const { return m_buttons; }
    [[nodiscard]] const Frames &frames() const { return m_frames; }
    [[nodiscard]] const Labels &labels() const { return m_labels; }
    [[nodiscard]] const TextBoxes &textBoxes() const { return m_text; }
    [[nodiscard]] platform::PictureBox *picture() const { return m_picture; }

    // Both "ОК" commands end a successful run with it.
    void ReturnToStartMode();

private:
    void buildFromLayout();
    // The captions of the nine entry fields, in the order the handlers set them.
    [[nodiscard]] std::array<platform::Label *, 9> inputLabels() const;
    void bindEvents();

    void Form_Load();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();

    void NumericFieldFilter(platform::TextBox *field);
    void EnterChain(QWidget *successor, int keyAscii);

    bool ParameterCheck(std::initializer_list<platform::TextBox *> fields);
    bool PeriodsCheck(platform::TextBox *field);
    void warnParameter(platform::TextBox *field, const QString &prompt);
    void showSumFailure(core::SumFailure failure);

    platform::FormServices &m_services;
    Buttons m_buttons{};
    Frames m_frames{};
    Labels m_labels{};
    TextBoxes m_text{};
    platform::PictureBox *m_picture = nullptr;
};

} // namespace app
