#include "platform/form_services.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

namespace platform {

void FormServices::SetFocus(QWidget *control)
{
    control->setFocus(Qt::OtherFocusReason);
}

void QtFormServices::MsgBox(QWidget *parent, const QString &prompt, MsgBoxButtons buttons,
                            const QString &title)
{
    QMessageBox box(buttons == MsgBoxButtons::OkExclamation ? QMessageBox::Warning
                                                            : QMessageBox::NoIcon,
                    title, prompt, QMessageBox::Ok, parent);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("ОК"));
    box.exec();
}

void QtFormServices::End()
{
    QCoreApplication::exit(0);
}

} // namespace platform
