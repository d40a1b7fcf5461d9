#include "app/form1.h"
#include "app/qt_translations.h"
#include "platform/form_services.h"

#include <QApplication>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("accrual"));
    QApplication::setDesktopFileName(QStringLiteral("accrual"));

    QTranslator qtTranslator;
    app::InstallQtTranslations(qtTranslator);

    platform::QtFormServices services;
    app::Form1 window(services);
    window.show();
    return QApplication::exec();
}
