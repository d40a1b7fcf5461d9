// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/window/form1.h"
#include "input/read_terms.h"
#include "platform/controls.h"
#include "platform/picture_box.h"
#include "tests/support/fake_services.h"

#include <QApplication>
#include <QMetaType>
#include <QString>

#include <memory>

namespace support {

// A shown, active Form1 on a runtime, the recording fake unless another is given, and what a
// user does to it.
struct WindowFixture
{
    enum class Mode
    {
        Start,
        Calculation,
        Graph,
        Broken
    };

    // What the window asked of its runtime; empty when it runs on other services.
    FakeServices services;
    std::unique_ptr<app::Form1> form;

    // The window on `services`. pictureRatio fixes Picture1's device pixel ratio (0 follows
    // the screen).
    explicit WindowFixture(qreal pictureRatio = 0);
    // The window on other services, such as the real ones.
    explicit WindowFixture(platform::FormServices &runtime, qreal pictureRatio = 0);

    [[nodiscard]] const app::Form1::Buttons &buttons() const { return form->buttons(); }
    [[nodiscard]] const app::Form1::TextBoxes &textBoxes() const { return form->textBoxes(); }
    [[nodiscard]] const app::Form1::Labels &labels() const { return form->labels(); }
    [[nodiscard]] const app::Form1::Frames &frames() const { return form->frames(); }
    [[nodiscard]] platform::PictureBox *picture() const { return form->picture(); }

    // Clicks the button that enters the mode; Mode::Start is where the window already is.
    void enterMode(Mode mode) const;

    static void click(QWidget *button);
    // QTest::keyClicks takes Latin-1 alone; other characters go in as key events with text.
    static void keys(QWidget *widget, const QString &text);
    // Types into a field as a user would: focus, select all, then key by key.
    static void type(QLineEdit *field, const QString &text);

    // Enters CalculationMode and types the four texts into the fields of their roles, in the
    // order of the fields (the calculation has no step; texts.step is not typed).
    void fillCalculation(const input::TermTexts &texts) const;
    // The same, then "ОК".
    void calculate(const input::TermTexts &texts) const;
    // Enters GraphMode and types the five texts into the fields of their roles, in the order of
    // the fields.
    void fillGraph(const input::TermTexts &texts) const;
    // The same, then "ОК".
    void graph(const input::TermTexts &texts) const;

    // The object name of the focused widget; empty when nothing has the focus.
    [[nodiscard]] QString focusName() const;

    // The mode is a pattern of enabled flags; anything else is a corrupted window.
    [[nodiscard]] Mode mode() const;

    // A label's own Enabled flag, whatever its frame says.
    [[nodiscard]] static bool ownEnabled(QWidget *w);
};

} // namespace support

Q_DECLARE_METATYPE(support::WindowFixture::Mode)
// For the tests' tables of typed texts.
Q_DECLARE_METATYPE(input::TermTexts)
