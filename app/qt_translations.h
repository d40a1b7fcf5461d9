#pragma once

class QTranslator;

namespace app {

// Loads Qt's own Russian texts (the fields' context menus, standard buttons) into the
// translator and installs it; false when Qt's translations are not installed.
bool InstallQtTranslations(QTranslator &translator);

} // namespace app
