// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/window_fixture.h"

#include "platform/controls.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <initializer_list>

namespace support {

// Drives a real Form1 through simulated clicks and keys and reads its state back from enabled
// flags. The constructors show and activate the window; calculate and graph then enter their mode,
// type the texts and press the group's button, each building on its fill function. mode() works
// out the mode from the widgets instead of remembering what was clicked, so it also reveals a
// window whose flags do not fit together.
WindowFixture::WindowFixture(qreal pictureRatio) : WindowFixture(services, pictureRatio) {}

// services is declared before form, so it is built before the window that may refer to it and
// destroyed after it.
WindowFixture::WindowFixture(platform::FormServices &runtime, qreal pictureRatio)
    : form(std::make_unique<app::Form1>(runtime, nullptr, pictureRatio))
{
    form->show();
    form->activateWindow();
    // A constructor cannot QVERIFY; focus checks fail loudly later if this did not work.
    if (!QTest::qWaitForWindowActive(form.get())) {
        qWarning("Form1 did not become active");
    }
}

// Meant to be called from Mode::Start: in the other two modes, as mode() defines them, Command1
// and Command2 are both disabled. The fill functions come through here and share that condition.
void WindowFixture::enterMode(Mode mode) const
{
    switch (mode) {
    case Mode::Calculation:
        click(buttons().Command1);
        break;
    case Mode::Graph:
        click(buttons().Command2);
        break;
    case Mode::Start:
    case Mode::Broken:
        break;
    }
}

void WindowFixture::click(QWidget *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

void WindowFixture::keys(QWidget *widget, const QString &text)
{
    for (QChar c : text) {
        // The split is at ASCII, not at Latin-1, so "é" (U+00E9) also goes in as an event carrying
        // its text.
        if (c.unicode() < 0x80) {
            QTest::keyClick(widget, c.toLatin1());
        } else {
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

void WindowFixture::type(QLineEdit *field, const QString &text)
{
    field->setFocus();
    field->selectAll();
    // Otherwise the first key replaces the selected old text; an empty text has no key to do that,
    // so Delete clears the field.
    if (text.isEmpty()) {
        QTest::keyClick(field, Qt::Key_Delete);
    } else {
        keys(field, text);
    }
}

namespace {

using Role = input::TermRole;

// Each text into the group's field of its role, in the order given.
void typeByRole(const app::Form1::ModeGroup &group, const input::TermTexts &texts,
                std::initializer_list<Role> roles)
{
    for (Role role : roles) {
        WindowFixture::type(group.field(role), texts.of(role));
    }
}

} // namespace

void WindowFixture::fillCalculation(const input::TermTexts &texts) const
{
    enterMode(Mode::Calculation);
    typeByRole(form->calculationGroup(), texts,
               {Role::LoanSum, Role::TaxRate, Role::Periods, Role::AccrualRate});
}

void WindowFixture::calculate(const input::TermTexts &texts) const
{
    fillCalculation(texts);
    click(buttons().Command3);
}

void WindowFixture::fillGraph(const input::TermTexts &texts) const
{
    enterMode(Mode::Graph);
    typeByRole(form->graphGroup(), texts,
               {Role::LoanSum, Role::TaxRate, Role::Periods, Role::AccrualRate, Role::Step});
}

void WindowFixture::graph(const input::TermTexts &texts) const
{
    fillGraph(texts);
    click(buttons().Command4);
}

QString WindowFixture::focusName() const
{
    QWidget *focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QString();
}

namespace {

enum class Captions
{
    AllEnabled,
    AllDisabled,
    Mixed
};

Captions captionsOf(const app::Form1::ModeGroup &group)
{
    bool anyEnabled = false;
    bool anyDisabled = false;
    // Each caption's own flag is read, since a disabled frame would make all its captions look
    // disabled and hide a mixed group.
    for (const app::Form1::EntryField &entry : group.fields) {
        (WindowFixture::ownEnabled(entry.caption) ? anyEnabled : anyDisabled) = true;
    }
    return anyEnabled && anyDisabled ? Captions::Mixed
           : anyEnabled              ? Captions::AllEnabled
                                     : Captions::AllDisabled;
}

} // namespace

WindowFixture::Mode WindowFixture::mode() const
{
    // isEnabledTo checks the widget and its parents up to but not including the form, so the
    // result does not change if the form itself is disabled.
    const bool f1 = frames().Frame1->isEnabledTo(form.get());
    const bool f2 = frames().Frame2->isEnabledTo(form.get());
    const bool c1 = buttons().Command1->isEnabledTo(form.get());
    const bool c2 = buttons().Command2->isEnabledTo(form.get());
    const Captions calculation = captionsOf(form->calculationGroup());
    const Captions graph = captionsOf(form->graphGroup());
    if (!f1 && !f2 && c1 && c2 && calculation == Captions::AllDisabled &&
        graph == Captions::AllDisabled) {
        return Mode::Start;
    }
    if (f1 && !f2 && !c1 && !c2 && calculation == Captions::AllEnabled &&
        graph == Captions::AllDisabled) {
        return Mode::Calculation;
    }
    if (!f1 && f2 && !c1 && !c2 && calculation == Captions::AllDisabled &&
        graph == Captions::AllEnabled) {
        return Mode::Graph;
    }
    // One flag out of place is enough to end here, for example Frame1 enabled with a single
    // calculation caption still disabled.
    return Mode::Broken;
}

bool WindowFixture::ownEnabled(QWidget *w)
{
    // With the direct parent as the limit, only the widget's own flag is left to check.
    return w->isEnabledTo(w->parentWidget());
}

} // namespace support
