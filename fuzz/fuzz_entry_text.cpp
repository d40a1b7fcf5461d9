// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// Arbitrary bytes as the text of an entry field: decoded as UTF-8 the way a paste is (invalid
// sequences become replacement characters), judged by the field's rule and read as a number.

#include "fuzz_check.h"
#include "tests/support/reference_arithmetic.h"

#include "core/conversions.h"
#include "input/numeric_field_filter.h"
#include "input/parameter_check.h"

#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString decoded =
        QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));

    // A copy without slack or terminator, so that a read past the end is caught.
    const std::size_t length = static_cast<std::size_t>(decoded.size());
    const auto units = std::make_unique<char16_t[]>(std::max<std::size_t>(length, 1));
    std::copy_n(reinterpret_cast<const char16_t *>(decoded.utf16()), length, units.get());
    const std::u16string_view text(units.get(), length);
    const QStringView view(units.get(), static_cast<qsizetype>(length));

    // UTF-8 encodes a digit or a point only as that one byte, and every other byte ends up in
    // some other character: the field keeps the text exactly when its bytes are all such.
    const bool onlyDigitsAndPoints = std::all_of(
        data, data + size, [](std::uint8_t b) { return b == '.' || (b >= '0' && b <= '9'); });
    FUZZ_REQUIRE(input::IsNumericText(view) == onlyDigitsAndPoints, "%zu bytes, kept %d", size,
                 int(input::IsNumericText(view)));

    const std::size_t prefix = support::reference::NumberPrefixLength(text);
    const double number = input::NumberOf(view);
    const double ofPrefix = core::TextToNumber(text.substr(0, prefix));
    const double slow = support::reference::ReadDecimal(text.substr(0, prefix));
    FUZZ_REQUIRE(fuzz::SameBits(number, core::TextToNumber(text)), "NumberOf %a, TextToNumber %a",
                 number, core::TextToNumber(text));
    FUZZ_REQUIRE(fuzz::SameBits(number, ofPrefix), "whole text %a, prefix of %zu: %a", number,
                 prefix, ofPrefix);
    FUZZ_REQUIRE(fuzz::SameBits(number, slow), "read %a, the C library reads %a (prefix %zu)",
                 number, slow, prefix);
    return 0;
}
