#include "app/form1.h"
#include "platform/form_services.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("accrual"));
    QApplication::setDesktopFileName(QStringLiteral("accrual"));

    // Qt's own texts (context menus of the fields, standard buttons) in Russian like the rest.
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                          QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&qtTranslator);
    }

    platform::QtFormServices services;
    app::Form1 window(services);
    window.show();
    return QApplication::exec();
}
