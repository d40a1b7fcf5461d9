#pragma once

#include "platform/form_services.h"

#include <QApplication>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

// Records every message box and program end instead of blocking or quitting; focus
// moves are real so that tests can read QApplication::focusWidget().
class FakeServices : public platform::FormServices
{
public:
    struct Box
    {
        QString prompt;
        int buttons;
        QString title;
        QWidget *focusWhenShown;
    };

    void MsgBox(QWidget *parent, const QString &prompt, int buttons, const QString &title) override
    {
        Q_UNUSED(parent);
        boxes.append({prompt, buttons, title, QApplication::focusWidget()});
    }

    void End() override { ++ends; }

    // Every box shown so far as "prompt | buttons | title", for one comparison that
    // names what differs.
    QStringList shown() const
    {
        QStringList texts;
        for (const Box &box : boxes) {
            texts.append(FakeServices::box(box.prompt, box.buttons, box.title));
        }
        return texts;
    }

    static QString box(const QString &prompt, int buttons, const QString &title)
    {
        return QStringLiteral("%1 | %2 | %3").arg(prompt).arg(buttons).arg(title);
    }

    QList<Box> boxes;
    int ends = 0;
};
