// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// Arbitrary bit patterns for the four singles of s and for a double: the sum, its failure, and
// the conversions, each against an independent evaluation; the graph's passes in blocks against
// the serial ones.

#include "fuzz_check.h"
#include "tests/support/pass_comparison.h"
#include "tests/support/reference_arithmetic.h"

#include "core/accrued_sum.h"
#include "core/conversions.h"

#include <cctype>
#include <cfenv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace {

// Brings the failure of s into the reference's terms so that the two can be compared. The
// reference has no counterpart for a division by zero, so that case leaves the switch and fails
// the check below it.
support::reference::Failure kindOf(core::SumFailure failure)
{
    switch (failure) {
    case core::SumFailure::None:
        return support::reference::Failure::None;
    case core::SumFailure::Overflow:
        return support::reference::Failure::Overflow;
    case core::SumFailure::InvalidOperation:
        return support::reference::Failure::Invalid;
    case core::SumFailure::DivisionByZero:
        break;
    }
    FUZZ_REQUIRE(false, "s has no division, yet reported a division by zero");
    return support::reference::Failure::None;
}

// Calls s twice on the same arguments: first against the reference, for value and failure, then
// with the floating-point flags raised beforehand, against the first call.
void checkSum(float loan, float rate, float tax, float periods)
{
    const support::reference::Sum expected =
        support::reference::AccruedSum(loan, rate, tax, periods);
    const core::SumResult clean = core::s(loan, rate, tax, periods);
    // %a prints the exact value in hexadecimal, so a failing input can be rebuilt from the message
    // without rounding.
    FUZZ_REQUIRE(fuzz::SameValue(clean.value, expected.value), "s(%a, %a, %a, %a) = %a, not %a",
                 double(loan), double(rate), double(tax), double(periods), double(clean.value),
                 double(expected.value));
    FUZZ_REQUIRE(kindOf(clean.failure) == expected.failure, "s(%a, %a, %a, %a): failure %d, not %d",
                 double(loan), double(rate), double(tax), double(periods), int(clean.failure),
                 int(expected.failure));

    // Flags left raised by earlier work must not count as this call's failure.
    std::feraiseexcept(FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO | FE_INEXACT | FE_UNDERFLOW);
    const core::SumResult stale = core::s(loan, rate, tax, periods);
    // The first call already matched the reference, so agreeing with it is enough here.
    FUZZ_REQUIRE(fuzz::SameValue(stale.value, clean.value) && stale.failure == clean.failure,
                 "s(%a, %a, %a, %a) after raised flags: %a, failure %d", double(loan), double(rate),
                 double(tax), double(periods), double(stale.value), int(stale.failure));
    // The flags raised on purpose above would otherwise stay set for the checks that follow.
    std::feclearexcept(FE_ALL_EXCEPT);
}

// NaN, the infinities and zero have fixed texts and return early, because the grammar below
// describes finite nonzero values. The rest is scanned for its form, then read back for its value,
// and last its choice of plain or exponent form is checked.
void checkText(float value)
{
    const std::string text = core::SingleToText(value);
    if (std::isnan(value)) {
        FUZZ_REQUIRE(text == "не число", "NaN printed as \"%s\"", text.c_str());
        return;
    }
    if (std::isinf(value)) {
        FUZZ_REQUIRE(text == (value > 0 ? "∞" : "-∞"), "%a printed as \"%s\"", double(value),
                     text.c_str());
        return;
    }
    // "-1.234567E-45" is the longest a finite single can give.
    FUZZ_REQUIRE(!text.empty() && text.size() <= 13, "%a printed as \"%s\"", double(value),
                 text.c_str());
    // Negative zero compares equal too, so it must also print as "0", without a sign.
    if (value == 0.0f) {
        FUZZ_REQUIRE(text == "0", "%a printed as \"%s\"", double(value), text.c_str());
        return;
    }

    // Grammar: [-]digits[.digits][E(+|-)dd], at most seven significant digits, no trailing
    // zero after the point, exponent form exactly outside 1E-04 <= |rounded| < 1E+07.
    std::size_t i = 0;
    if (text[i] == '-')
        ++i;
    FUZZ_REQUIRE((text[0] == '-') == (value < 0), "%a printed as \"%s\"", double(value),
                 text.c_str());
    int significant = 0;
    bool leading = true, point = false, exponentForm = false;
    // Stays 0 until a digit follows the point, which is distinct from the character '0'.
    char lastFraction = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            // Zeros before the first nonzero digit do not count, later ones do: "0.00012" has two
            // significant digits, "1.05" three.
            if (c != '0' || !leading) {
                leading = false;
                ++significant;
            }
            if (point)
                lastFraction = c;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            // A second point ends the scan as well, and is then refused below because it is not an
            // E.
            break;
        }
    }
    if (i < text.size()) {
        // The length is tested before the characters after the E, which keeps those indexes inside
        // the text: in "1.5E-07" i is 3 and the size 7. Two exponent digits suffice, as finite
        // nonzero singles lie between about 1E-45 and 3.4E+38.
        FUZZ_REQUIRE(text[i] == 'E' && i + 4 == text.size() &&
                         (text[i + 1] == '+' || text[i + 1] == '-') &&
                         std::isdigit(static_cast<unsigned char>(text[i + 2])) &&
                         std::isdigit(static_cast<unsigned char>(text[i + 3])),
                     "%a printed as \"%s\"", double(value), text.c_str());
        exponentForm = true;
    }
    FUZZ_REQUIRE(significant >= 1 && significant <= 7, "%a printed as \"%s\"", double(value),
                 text.c_str());
    // Refuses both "1.", where no digit follows the point, and "1.50", where the last one is a
    // zero.
    FUZZ_REQUIRE(!point || (lastFraction != 0 && lastFraction != '0'), "%a printed as \"%s\"",
                 double(value), text.c_str());

    std::size_t used = 0;
    const double read = support::reference::ReadBack(text, &used);
    FUZZ_REQUIRE(used == text.size(), "\"%s\" reads only %zu characters", text.c_str(), used);
    // The text is held against the value rounded to seven digits, not the value itself, since
    // seven digits do not tell all singles apart: 16777216 must read back as 16777220.
    const double seven = support::reference::SevenDigits(value);
    FUZZ_REQUIRE(fuzz::SameBits(read, seven), "%a printed as \"%s\", seven digits are %.6e",
                 double(value), text.c_str(), seven);
    // The form depends on the rounded value. The single nearest to 0.0001 is about 9.9999997E-05,
    // below the bound, but it rounds to 1E-04 and so must print in plain form.
    const double magnitude = std::fabs(seven);
    FUZZ_REQUIRE(exponentForm == (magnitude >= 1e7 || magnitude < 1e-4), "%a printed as \"%s\"",
                 double(value), text.c_str());
}

void checkConversions(double value)
{
    const float single = core::DoubleToSingle(value);
    const float expected = support::reference::RoundToSingle(value);
    FUZZ_REQUIRE(fuzz::SameValue(single, expected), "DoubleToSingle(%a) = %a, not %a", value,
                 double(single), double(expected));

    // Both results are empty where no 16-bit integer can be given, and they must agree on that
    // before their values are compared. The message prints an empty result as 0, with the flag in
    // parentheses telling it from a real 0.
    const std::optional<std::int16_t> integer = core::DoubleToInteger(value);
    const std::optional<std::int16_t> rounded = support::reference::RoundToInteger(value);
    FUZZ_REQUIRE(integer.has_value() == rounded.has_value() && (!integer || *integer == *rounded),
                 "DoubleToInteger(%a) = %d (%d), not %d (%d)", value, integer.value_or(0),
                 int(integer.has_value()), rounded.value_or(0), int(rounded.has_value()));
}

} // namespace

// The graph's passes in blocks against the serial ones, on a limit of the periods' size (and
// its whole number of periods, for the sampling pass too) and a step of the double's size,
// where that gives at most 2^14 values.
void CheckPasses(float loan, float rate, float tax, float periods, double number)
{
    const double step = std::fabs(number);
    const double wide = std::fabs(double(periods));
    // The second limit drops the fraction and wraps into 0 to 32767, the nonnegative range of a
    // 16-bit count: 40000.7 gives 40000, then 7232. An infinite size turns into NaN there and is
    // skipped below.
    for (const double limit : {wide, std::fmod(std::trunc(wide), 32768.0)}) {
        // Comparing by multiplication avoids dividing by a zero step: a limit of 16384 with step 1
        // passes, 16385 does not. The test for a positive step is still needed, as a limit of 0
        // would let a step of 0 through. Written as a negated whole, the condition also skips a
        // NaN step, for which each comparison is false.
        if (!(std::isfinite(limit) && step >= limit * 0x1p-14 && step > 0.0)) {
            continue;
        }
        // An empty string means that the passes agree; otherwise it describes the difference for
        // the message.
        const std::string disagreement = support::PassesDisagree(
            support::PassInputs{.arguments = {.loanSum = loan, .accrualRate = rate, .taxRate = tax},
                                .limit = limit,
                                .step = step});
        FUZZ_REQUIRE(disagreement.empty(), "passes s(%a, %a, %a, x) to %a by %a: %s", double(loan),
                     double(rate), double(tax), limit, step, disagreement.c_str());
    }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::Bytes bytes(data, size);
    // The order of these reads is the layout of an input, four singles and then a double, so
    // changing it gives saved inputs another meaning.
    const float loan = bytes.raw<float>();
    const float rate = bytes.raw<float>();
    const float tax = bytes.raw<float>();
    const float periods = bytes.raw<float>();
    // Used several ways below: converted to a single as a loan, rounded to an integer as periods
    // (0 where it does not convert), and by its size as the step of the passes.
    const double number = bytes.raw<double>();

    checkSum(loan, rate, tax, periods);
    // The window's own road: periods are a whole number, and the converted text is a single.
    checkSum(core::DoubleToSingle(number), rate, tax,
             static_cast<float>(core::DoubleToInteger(number).value_or(0)));
    checkConversions(number);
    CheckPasses(loan, rate, tax, periods, number);
    // The sum itself is among the printed values, so the text check also meets results of the
    // arithmetic, not just raw input bits.
    for (const float value : {loan, rate, tax, periods, core::DoubleToSingle(number),
                              core::s(loan, rate, tax, periods).value})
        checkText(value);
    return 0;
}
