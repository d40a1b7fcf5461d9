// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/result_text.h"

#include "core/conversions.h"

namespace app {

QString ResultText(float value)
{
    return QString::fromStdString(core::SingleToText(value));
}

} // namespace app
