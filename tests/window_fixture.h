#pragma once

#include "app/form1.h"
#include "fake_services.h"
#include "platform/controls.h"
#include "platform/picture_box.h"

#include <QTest>

#include <memory>

// A shown, active Form1 on a fake runtime, and what a user does to it.
struct WindowFixture
{
    FakeServices services;
    std::unique_ptr<app::Form1> form;

    WindowFixture() : form(std::make_unique<app::Form1>(services))
    {
        form->show();
        form->activateWindow();
        // A constructor cannot QVERIFY; focus checks fail loudly later if this did not work.
        if (!QTest::qWaitForWindowActive(form.get())) {
            qWarning("Form1 did not become active");
        }
    }

    const app::Form1::Buttons &b() const { return form->buttons(); }
    const app::Form1::TextBoxes &t() const { return form->textBoxes(); }
    const app::Form1::Labels &l() const { return form->labels(); }
    const app::Form1::Frames &f() const { return form->frames(); }
    platform::PictureBox *picture() const { return form->picture(); }

    static void click(QWidget *button) { QTest::mouseClick(button, Qt::LeftButton); }

    // QTest::keyClicks takes Latin-1 alone; other characters go in as key events with text.
    static void keys(QWidget *widget, const QString &text)
    {
        for (QChar c : text) {
            if (c.unicode() < 0x80) {
                QTest::keyClick(widget, c.toLatin1());
            } else {
                QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c),
                                    Qt::NoModifier);
            }
        }
    }

    // Types into a field as a user would: focus, select all, then key by key.
    static void type(QLineEdit *field, const QString &text)
    {
        field->setFocus();
        field->selectAll();
        if (text.isEmpty()) {
            QTest::keyClick(field, Qt::Key_Delete);
        } else {
            keys(field, text);
        }
    }

    // Enters CalculationMode and types the four values in the order of the frame.
    void calculate(const QString &loan, const QString &tax, const QString &periods,
                   const QString &rate)
    {
        click(b().Command1);
        type(t().Text1, loan);
        type(t().Text2, tax);
        type(t().Text3, periods);
        type(t().Text9, rate);
        click(b().Command3);
    }

    void graph(const QString &loan, const QString &tax, const QString &periods, const QString &rate,
               const QString &step)
    {
        click(b().Command2);
        type(t().Text4, loan);
        type(t().Text5, tax);
        type(t().Text6, periods);
        type(t().Text10, rate);
        type(t().Text7, step);
        click(b().Command4);
    }

    QString focusName() const
    {
        QWidget *focus = QApplication::focusWidget();
        return focus ? focus->objectName() : QString();
    }

    enum class Mode
    {
        Start,
        Calculation,
        Graph,
        Broken
    };

    // The mode is a pattern of enabled flags; anything else is a corrupted window.
    Mode mode() const
    {
        const bool f1 = f().Frame1->isEnabledTo(form.get());
        const bool f2 = f().Frame2->isEnabledTo(form.get());
        const bool c1 = b().Command1->isEnabledTo(form.get());
        const bool c2 = b().Command2->isEnabledTo(form.get());
        const bool calcLabels = ownEnabled(l().Label1) && ownEnabled(l().Label2) &&
                                ownEnabled(l().Label3) && ownEnabled(l().Label9);
        const bool noCalcLabels = !ownEnabled(l().Label1) && !ownEnabled(l().Label2) &&
                                  !ownEnabled(l().Label3) && !ownEnabled(l().Label9);
        const bool graphLabels = ownEnabled(l().Label4) && ownEnabled(l().Label5) &&
                                 ownEnabled(l().Label6) && ownEnabled(l().Label7) &&
                                 ownEnabled(l().Label10);
        const bool noGraphLabels = !ownEnabled(l().Label4) && !ownEnabled(l().Label5) &&
                                   !ownEnabled(l().Label6) && !ownEnabled(l().Label7) &&
                                   !ownEnabled(l().Label10);
        if (!f1 && !f2 && c1 && c2 && noCalcLabels && noGraphLabels) {
            return Mode::Start;
        }
        if (f1 && !f2 && !c1 && !c2 && calcLabels && noGraphLabels) {
            return Mode::Calculation;
        }
        if (!f1 && f2 && !c1 && !c2 && noCalcLabels && graphLabels) {
            return Mode::Graph;
        }
        return Mode::Broken;
    }

    // A label's own Enabled flag, whatever its frame says.
    static bool ownEnabled(QWidget *w) { return w->isEnabledTo(w->parentWidget()); }
};

Q_DECLARE_METATYPE(WindowFixture::Mode)
