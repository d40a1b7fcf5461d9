// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QTranslator;

namespace app {

// Loads Qt's own Russian texts (the fields' context menus, standard buttons) into the
// translator and installs it; false when Qt's translations are not installed.
bool InstallQtTranslations(QTranslator &translator);

} // namespace app
