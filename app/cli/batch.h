// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// --sum --batch: loans read from one file descriptor, one a line, and their sums written to
// another as they come.

#include "app/cli/command_line.h"

#include <cstdio>

namespace app {

// Reads lines of loan, tax, periods and rate (tab-separated, or comma-separated with csv) and
// writes each line's four fields with its sum, or with its refusal in place of the sum; each
// refusal and each rate above 1 also goes to errors with its line number. A first line none of
// whose fields reads as a value names the columns and is written back with a column for the
// sum; a blank line gives a blank line. Output is written before every read that may wait, so
// a line's answer never waits for the next line.
// Returns 0, 1 when a line was refused or the input or output failed.
[[nodiscard]] int RunBatch(int input, int output, std::FILE *errors, const AnswerForm &form);

} // namespace app
