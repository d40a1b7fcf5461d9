// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace core::detail {

// Zeroes the upper halves of the vector registers where the processor has them (AVX), and does
// nothing elsewhere. The passes are compiled for baseline SSE2; on a processor with AVX, every
// SSE instruction that runs while some earlier 256-bit code left those halves dirty merges them
// into its result: a false dependency that makes a pass several times slower (Qt's AVX2 fill
// behind QImage::fill, which Cls calls, returns without a vzeroupper). Changes no value.
void CleanUpperVectorState();

} // namespace core::detail
