// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/conversions.h"
#include "core/ordered_key.h"

#include <QTest>

#include <algorithm>
#include <bit>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

// Tests the conversions between UTF-16 text, doubles, singles, 16-bit integers and the ordered
// integer key of a single. Tables of worked edge cases feed one check per row, while loops with
// fixed random seeds compare bulk input against references computed another way: std::from_chars,
// std::nearbyint and exact decimal arithmetic held in a digit vector. A corpus file adds decimal
// texts with known double bits. Floating results are mostly compared by bit pattern, so a
// neighbouring value or a lost sign of zero counts as a failure. The metatype declarations let
// these types travel as columns of the Qt test tables.
Q_DECLARE_METATYPE(std::u16string)
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(std::optional<std::int16_t>)

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// QCOMPARE on two doubles is a fuzzy comparison and would let a result one unit in the last place
// off pass. Comparing the bits demands the exact double and also tells -0.0 from 0.0.
std::uint64_t bitsOf(double value)
{
    return std::bit_cast<std::uint64_t>(value);
}
std::uint32_t bitsOf(float value)
{
    return std::bit_cast<std::uint32_t>(value);
}

// Widens each char to one code unit without decoding, so the input must be pure ASCII, as digits
// and points are.
std::u16string utf16(const std::string &ascii)
{
    return std::u16string(ascii.begin(), ascii.end());
}

// Decimal digits of a non-negative integer, most significant first, grown by small factors.
struct BigDecimal
{
    // With the least significant digit first, a carry that outgrows the number is simply appended
    // at the end.
    std::vector<int> digits{0}; // least significant first

    explicit BigDecimal(std::uint64_t value)
    {
        // Drops the default single zero, which would otherwise stay behind as an extra lowest
        // digit.
        digits.clear();
        // The body runs once even for 0, so zero is held as one digit and not as an empty vector.
        do {
            digits.push_back(static_cast<int>(value % 10));
            value /= 10;
        } while (value != 0);
    }
    // Schoolbook multiplication in place. 25 is held as 5, 2; times 5 the first digit gives 25, so
    // 5 stays and 2 carries, the second gives 12, so 2 stays and 1 carries, and the appended 1
    // makes 125. The factor must be small enough for digit * factor + carry to fit an int.
    void Multiply(int factor)
    {
        int carry = 0;
        for (int &digit : digits) {
            const int product = digit * factor + carry;
            digit = product % 10;
            carry = product / 10;
        }
        // A factor above 10 can leave a carry of several digits, hence a loop and not a single
        // append.
        while (carry != 0) {
            digits.push_back(carry % 10);
            carry /= 10;
        }
    }
    std::string Text() const
    {
        std::string text;
        for (auto it = digits.rbegin(); it != digits.rend(); ++it)
            text += static_cast<char>('0' + *it);
        return text;
    }
};

// The exact value of mantissa * 2^exponent2 as digits and the power of ten of the last digit.
std::pair<std::string, int> exactDecimal(std::uint64_t mantissa, int exponent2)
{
    // Trailing zeros are kept in the result, so callers must take the digits together with the
    // returned power.
    BigDecimal value(mantissa);
    if (exponent2 >= 0) {
        for (int i = 0; i < exponent2; ++i)
            value.Multiply(2);
        return {value.Text(), 0};
    }
    // m * 2^-k equals m * 5^k * 10^-k, so multiplying by 5 keeps everything in integers. For 3 *
    // 2^-2 the digits become 3 * 25 = 75 with the last digit at 10^-2, which is 0.75.
    for (int i = 0; i < -exponent2; ++i)
        value.Multiply(5);
    return {value.Text(), exponent2};
}

// A finite nonzero single rounded to seven significant digits, half to even on its exact value:
// the seven digits and the power of ten of the first.
std::pair<std::string, int> sevenDigits(float value)
{
    int exponent2 = 0;
    // frexp gives a fraction in [0.5, 1), for denormals too. A single has at most 24 significant
    // bits, so scaling by 2^24 gives an exact integer and the cast loses nothing. 1.0f becomes 0.5
    // with exponent 1, thus 2^23 * 2^-23.
    const float fraction = std::frexp(std::fabs(value), &exponent2);
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 24));
    auto [digits, lastPower] = exactDecimal(mantissa, exponent2 - 24);
    // Digits "75" with the last at 10^-2 put the first at -2 + 2 - 1 = -1, as 0.75 requires.
    int firstPower = lastPower + static_cast<int>(digits.size()) - 1;
    // Seven digits or fewer are already exact; the padding only brings them to the fixed length
    // that the comparison expects.
    if (digits.size() <= 7)
        return {digits + std::string(7 - digits.size(), '0'), firstPower};
    std::string kept = digits.substr(0, 7);
    const char next = digits[7];
    // It is a tie only if nothing but zeros follows the 5. 1234567.5f expands to 1234567500 with
    // last power -3: the eighth digit is 5, the rest is zero and the kept 7 is odd, so it rounds
    // up to 1234568.
    const bool restNonZero = digits.find_first_not_of('0', 8) != std::string::npos;
    const bool up = next > '5' || (next == '5' && (restNonZero || (kept[6] - '0') % 2 == 1));
    if (up) {
        // The carry turns trailing nines into zeros until it meets a digit it can raise. If all
        // seven are nines the number reaches the next power of ten: 0.01f is exactly
        // 0.00999999977..., so 9999999 becomes 1000000 and the first power goes from -3 to -2.
        int i = 6;
        while (i >= 0 && kept[i] == '9')
            kept[i--] = '0';
        if (i < 0) {
            kept = "1000000";
            ++firstPower;
        } else {
            ++kept[i];
        }
    }
    return {kept, firstPower};
}

} // namespace

// Qt Test finds the private slots through the meta-object. A slot whose name ends in _data is not
// a test itself: it fills the table for the slot of the same name without the suffix, which then
// runs once per row. The two must agree on column names and types, because QFETCH looks columns up
// by name. No slot leaves data for another, so each can be run alone.
class TestConversions : public QObject
{
    Q_OBJECT

private slots:
    void textToNumber_data();
    void textToNumber();
    void textToNumberReadsOnlyTheLongestPrefix();
    void textToNumberLongTexts_data();
    void textToNumberLongTexts();
    void textToNumberLongTextMatchesFromChars();
    void oracleCorpus();
    void doubleToSingle_data();
    void doubleToSingle();
    void doubleToInteger_data();
    void doubleToInteger();
    void doubleToIntegerMatchesNearbyInt();
    void singleToText_data();
    void singleToText();
    void singleToTextOfRandomSingles();
    void orderedKeys_data();
    void orderedKeys();
};

void TestConversions::textToNumber_data()
{
    // The rows fix the accepted grammar: ASCII digits with at most one point, read up to the first
    // other character. Where no digit is read the result is 0, with no error reported.
    QTest::addColumn<std::u16string>("text");
    QTest::addColumn<double>("expected");

    QTest::newRow("integer") << std::u16string(u"1000") << 1000.0;
    QTest::newRow("fraction") << std::u16string(u"0.13") << 0.13;
    QTest::newRow("second point ends it") << std::u16string(u"1.2.3") << 1.2;
    QTest::newRow("leading point") << std::u16string(u".5") << 0.5;
    QTest::newRow("trailing point") << std::u16string(u"5.") << 5.0;
    QTest::newRow("leading zeros") << std::u16string(u"007") << 7.0;
    QTest::newRow("point alone") << std::u16string(u".") << 0.0;
    QTest::newRow("empty") << std::u16string() << 0.0;
    QTest::newRow("letters") << std::u16string(u"abc") << 0.0;
    QTest::newRow("number then letters") << std::u16string(u"12abc") << 12.0;
    QTest::newRow("space ends it") << std::u16string(u"1 2") << 1.0;
    // A sign is not part of the grammar, so it ends the number before the first digit and the
    // result is 0, not -5.
    QTest::newRow("no sign") << std::u16string(u"-5") << 0.0;
    QTest::newRow("no exponent") << std::u16string(u"1e5") << 1.0;
    QTest::newRow("no decimal comma") << std::u16string(u"3,5") << 3.0;
    QTest::newRow("arabic-indic digit is no digit") << std::u16string(u"\u0663") << 0.0;
    QTest::newRow("fullwidth digit ends it") << std::u16string(u"4\uFF15") << 4.0;
    QTest::newRow("superscript ends it") << std::u16string(u"12\u00B2") << 12.0;
    QTest::newRow("30 digits") << std::u16string(u"123456789012345678901234567890")
                               << 123456789012345678901234567890.0;
    // Above 2^53 = 9007199254740992 doubles are 2 apart, so ...993 lies midway between ...992 and
    // ...994 and ...995 midway between ...994 and ...996. The even mantissa wins, which is down in
    // the first case and up in the second.
    QTest::newRow("tie to even down") << std::u16string(u"9007199254740993") << 9007199254740992.0;
    QTest::newRow("tie to even up") << std::u16string(u"9007199254740995") << 9007199254740996.0;
    // One nonzero digit 22 places after the point lifts the value off the tie, so a reader that
    // drops late digits would give ...992.
    QTest::newRow("just above a tie")
        << std::u16string(u"9007199254740993.0000000000000000000001") << 9007199254740994.0;
    QTest::newRow("largest double")
        << utf16("179769313486231570814527423731704356798070567525844996598917476803157260780028"
                 "538760589558632766878171540458953514382464234321326889464182768467546703537516"
                 "986049910576551282076245490090389328944075868508455133942304583236903222948165"
                 "808559332123348274797826204144723168738177180919299881250404026184124858368")
        << std::numeric_limits<double>::max();
    // The 5 stands at the 324th decimal place. The smallest denormal is about 4.94e-324 and half
    // of it about 2.47e-324, so 5e-324 rounds to the denormal, while 2e-324 in the next row rounds
    // to zero.
    QTest::newRow("smallest denormal")
        << utf16("0." + std::string(323, '0') + "5") << std::numeric_limits<double>::denorm_min();
    QTest::newRow("below half the smallest denormal")
        << utf16("0." + std::string(323, '0') + "2") << 0.0;
    QTest::newRow("beyond the double range") << utf16("1" + std::string(309, '0')) << Inf;
}

void TestConversions::textToNumber()
{
    QFETCH(std::u16string, text);
    QFETCH(double, expected);
    QCOMPARE(bitsOf(core::TextToNumber(text)), bitsOf(expected));
}

void TestConversions::textToNumberReadsOnlyTheLongestPrefix()
{
    // The fixed seed makes each run generate the same texts, so a failure can be reproduced.
    std::mt19937_64 random(7);
    // The point is listed twice to make texts with two points common, and the x stands for any
    // character that ends the number. The array also holds a terminating null, which the index
    // below leaves out.
    const char16_t alphabet[] = u"0123456789..x";
    for (int i = 0; i < 50000; ++i) {
        // Lengths run from 0 to 39, so the empty text is covered as well.
        std::u16string text(random() % 40, u'0');
        for (char16_t &c : text)
            c = alphabet[random() % (std::size(alphabet) - 1)];

        // Finds the end of the number with a scan of its own: digits and the first point pass, a
        // second point or an x stops it. "1.2.3" gives the prefix "1.2".
        std::size_t end = 0;
        bool point = false;
        while (end < text.size() &&
               (std::isdigit(static_cast<int>(text[end])) || (text[end] == u'.' && !point))) {
            point = point || text[end] == u'.';
            ++end;
        }
        const std::u16string prefix = text.substr(0, end);
        // A leading zero changes no value and gives from_chars something to read after a point.
        std::string ascii = "0";
        ascii.append(prefix.begin(), prefix.end());
        double expected = 0.0;
        std::from_chars(ascii.data(), ascii.data() + ascii.size(), expected);

        // Two properties in one check: what follows the prefix has no influence on the result, and
        // the prefix itself is converted as from_chars does it.
        const double whole = core::TextToNumber(text);
        if (bitsOf(whole) != bitsOf(core::TextToNumber(prefix)) ||
            bitsOf(whole) != bitsOf(expected))
            QFAIL(qPrintable(QString::fromStdU16String(u"text \"" + text + u"\"")));
    }
}

void TestConversions::textToNumberLongTexts_data()
{
    QTest::addColumn<std::string>("text");
    QTest::addColumn<double>("expected");

    // The midpoint of 1 and the next double, 1 + 2^-53, written out in full.
    const std::string oneAndHalfUlp = "1.00000000000000011102230246251565404236316680908203125";
    // The midpoint of the even denormal (2^52 - 2) 2^-1074 and the odd one above it: with 768
    // significant digits it is as long as a midpoint of doubles gets.
    const auto [digits, lastPower] = exactDecimal((std::uint64_t{1} << 53) - 3, -1075);
    // The last digit belongs at decimal place 1075, so 1075 - 768 = 307 zeros go between the point
    // and the digits.
    const std::string denormalMidpoint =
        "0." + std::string(static_cast<std::size_t>(-lastPower) - digits.size(), '0') + digits;
    // 2^52 - 2 is below 2^52, so the value is a denormal and ldexp scales it without rounding.
    const double evenBelow = std::ldexp(static_cast<double>((std::uint64_t{1} << 52) - 2), -1074);
    const double oddAbove = std::nextafter(evenBelow, 1.0);

    QTest::newRow("32766 digits beyond the double range") << "1" + std::string(32765, '0') << Inf;
    QTest::newRow("one far below the smallest denormal")
        << "0." + std::string(32000, '0') + "1" << 0.0;
    QTest::newRow("32766 nines") << std::string(32766, '9') << Inf;
    QTest::newRow("tie of 1 goes to even") << oneAndHalfUlp + std::string(32000, '0') << 1.0;
    // The deciding digit follows 32000 zeros, so the whole text has to count towards the rounding
    // and not just a leading part of fixed length.
    QTest::newRow("a far digit breaks the tie of 1")
        << oneAndHalfUlp + std::string(32000, '0') + "1" << std::nextafter(1.0, 2.0);
    QTest::newRow("denormal tie goes to even") << denormalMidpoint << evenBelow;
    QTest::newRow("a far digit breaks the denormal tie")
        << denormalMidpoint + std::string(31000, '0') + "1" << oddAbove;
    // The midpoint ends in 5 because it is an odd number times a power of 5. With that 5 replaced
    // by 4 and then nines, the value stays below the tie however many nines follow.
    QTest::newRow("far nines stay below the denormal tie")
        << denormalMidpoint.substr(0, denormalMidpoint.size() - 1) + "4" + std::string(31000, '9')
        << evenBelow;
}

void TestConversions::textToNumberLongTexts()
{
    QFETCH(std::string, text);
    QFETCH(double, expected);
    // Holds the rows to the greatest length this test covers, so a new row cannot exceed it
    // unnoticed.
    QVERIFY(text.size() <= 32766);
    // The text ends exactly where the view ends: anything read beyond it would be a bug that
    // the sanitizers catch.
    const std::u16string wide = utf16(text);
    QCOMPARE(bitsOf(core::TextToNumber(std::u16string_view(wide.data(), wide.size()))),
             bitsOf(expected));
}

void TestConversions::textToNumberLongTextMatchesFromChars()
{
    std::mt19937_64 random(11);
    for (int i = 0; i < 50; ++i) {
        // The point lands at index 0 to 299, which keeps the integer part below 10^299 and the
        // expected value finite. At index 0 the text starts with the point.
        const std::size_t integerDigits = random() % 300;
        std::string text(32766, '0');
        for (char &c : text)
            c = static_cast<char>('0' + random() % 10);
        text[integerDigits] = '.';
        double expected = 0.0;
        const auto read = std::from_chars(text.data(), text.data() + text.size(), expected);
        // Makes sure the reference consumed the whole text; otherwise the expected value would
        // belong to a prefix only.
        QCOMPARE(read.ptr, text.data() + text.size());
        QCOMPARE(bitsOf(core::TextToNumber(utf16(text))), bitsOf(expected));
    }
}

void TestConversions::oracleCorpus()
{
    // Unpacked by the build from tests/data.
    std::ifstream file(ACCRUAL_DECIMAL_ORACLE);
    QVERIFY2(file, "cannot read " ACCRUAL_DECIMAL_ORACLE);

    std::string line;
    int lines = 0;
    int mismatches = 0;
    while (std::getline(file, line)) {
        // The decimal starts at column 31, so a shorter line has none and is left out of the count
        // too.
        if (line.size() < 32)
            continue;
        std::uint64_t doubleBits = 0;
        // Columns 14 to 29 hold the 16 hexadecimal digits of the expected double's bits. They are
        // read as an integer, so the expected value never passes through a decimal conversion.
        std::from_chars(line.data() + 14, line.data() + 30, doubleBits, 16);
        const std::string decimal = line.substr(31);
        const double expected = std::bit_cast<double>(doubleBits);
        // The order of roundings matters for a decimal a hair above 1 + 2^-24. As a double it can
        // become exactly that tie, which then goes to the even single 1, whereas rounding the
        // decimal directly would give the next single up.
        const double number = core::TextToNumber(utf16(decimal));
        // The single is the double rounded again, not the decimal rounded directly.
        const bool same = bitsOf(number) == doubleBits && bitsOf(core::DoubleToSingle(number)) ==
                                                              bitsOf(static_cast<float>(expected));
        // Only the first five mismatches are printed, but all are counted. %a shows the double
        // exactly, in hexadecimal.
        if (!same && ++mismatches <= 5)
            qWarning("%s: got %a", decimal.c_str(), number);
        ++lines;
    }
    // An empty or cut-off corpus would show no mismatches and pass, so the number of lines read is
    // checked as well.
    QVERIFY(lines > 170000);
    QCOMPARE(mismatches, 0);
}

void TestConversions::doubleToSingle_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<std::uint32_t>("expected"); // the single's bit pattern

    // Halfway between the largest single, (2 - 2^-23) * 2^127, and 2^128. The largest single has
    // an odd mantissa, so the tie goes up and becomes infinity, while the next double below still
    // gives the largest single.
    const double overflowMidpoint = std::ldexp(2.0 - std::ldexp(1.0, -24), 127);
    const double smallestDenormal = std::ldexp(1.0, -149);
    QTest::newRow("0.1 rounds up") << 0.1 << std::uint32_t(0x3dcccccd);
    QTest::newRow("a third rounds up") << 1.0 / 3.0 << std::uint32_t(0x3eaaaaab);
    QTest::newRow("minus 0.1 keeps its sign") << -0.1 << std::uint32_t(0xbdcccccd);
    QTest::newRow("minus zero") << -0.0 << std::uint32_t(0x80000000);
    // Singles just above 1 are 2^-23 apart. 1 + 2^-24 is midway between 1 and the next single and
    // goes to the even 1; 1 + 3 * 2^-24 is midway between patterns ending in 1 and 2 and goes up
    // to 2.
    QTest::newRow("tie to even down") << 1.0 + std::ldexp(1.0, -24) << std::uint32_t(0x3f800000);
    QTest::newRow("tie to even up") << 1.0 + 3 * std::ldexp(1.0, -24) << std::uint32_t(0x3f800002);
    QTest::newRow("largest single")
        << double(std::numeric_limits<float>::max()) << std::uint32_t(0x7f7fffff);
    QTest::newRow("just below the overflow midpoint")
        << std::nextafter(overflowMidpoint, 0.0) << std::uint32_t(0x7f7fffff);
    QTest::newRow("overflow midpoint") << overflowMidpoint << std::uint32_t(0x7f800000);
    QTest::newRow("beyond the range") << 1e39 << std::uint32_t(0x7f800000);
    QTest::newRow("beyond the range, negative") << -1e39 << std::uint32_t(0xff800000);
    QTest::newRow("far beyond the range") << 1e300 << std::uint32_t(0x7f800000);
    QTest::newRow("infinity") << Inf << std::uint32_t(0x7f800000);
    // The smallest single is about 1.401e-45, so 1e-45 is some 0.71 of it and rounds up to pattern
    // 1, while 7e-46 in the last row is just under half and rounds to zero.
    QTest::newRow("denormal") << 1e-45 << std::uint32_t(0x00000001);
    QTest::newRow("one and a half smallest denormals, tie to even up")
        << 1.5 * smallestDenormal << std::uint32_t(0x00000002);
    QTest::newRow("half the smallest denormal, tie to even zero")
        << 0.5 * smallestDenormal << std::uint32_t(0x00000000);
    QTest::newRow("below half the smallest denormal") << 7e-46 << std::uint32_t(0x00000000);
}

void TestConversions::doubleToSingle()
{
    QFETCH(double, value);
    QFETCH(std::uint32_t, expected);
    QCOMPARE(bitsOf(core::DoubleToSingle(value)), expected);
}

void TestConversions::doubleToInteger_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<std::optional<std::int16_t>>("expected");

    using Result = std::optional<std::int16_t>;
    // Halves go to the even neighbour, and an empty Result stands for a value with no 16-bit
    // result. The range applies to the rounded value, not to the input.
    QTest::newRow("2.5 to even 2") << 2.5 << Result(2);
    QTest::newRow("3.5 to even 4") << 3.5 << Result(4);
    QTest::newRow("0.5 to even 0") << 0.5 << Result(0);
    QTest::newRow("0.4") << 0.4 << Result(0);
    // Catches rounding done by adding 0.5 and taking the floor: for this input the sum itself
    // rounds to 1.0 and would give 1.
    QTest::newRow("just below 0.5") << std::nextafter(0.5, 0.0) << Result(0);
    QTest::newRow("just above 0.5") << std::nextafter(0.5, 1.0) << Result(1);
    QTest::newRow("just above 2.5") << std::nextafter(2.5, 3.0) << Result(3);
    QTest::newRow("-0.5 to even 0") << -0.5 << Result(0);
    QTest::newRow("-1.5 to even -2") << -1.5 << Result(-2);
    QTest::newRow("-2.5 to even -2") << -2.5 << Result(-2);
    QTest::newRow("32767.4") << 32767.4 << Result(32767);
    QTest::newRow("32766.5 to even") << 32766.5 << Result(32766);
    // The tie between 32767 and 32768 goes to the even 32768, which no longer fits. At the other
    // end -32768.5 goes to the even -32768 and does fit.
    QTest::newRow("32767.5 goes to 32768") << 32767.5 << Result();
    QTest::newRow("32768") << 32768.0 << Result();
    QTest::newRow("-32768.5 to even -32768") << -32768.5 << Result(-32768);
    QTest::newRow("just below -32768.5") << std::nextafter(-32768.5, -Inf) << Result();
    QTest::newRow("huge") << 1e300 << Result();
    QTest::newRow("infinity") << Inf << Result();
    QTest::newRow("minus infinity") << -Inf << Result();
    QTest::newRow("not a number") << NaN << Result();
}

void TestConversions::doubleToInteger()
{
    QFETCH(double, value);
    QFETCH(std::optional<std::int16_t>, expected);
    // The current rounding mode must play no part.
    for (const int mode : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        std::fesetround(mode);
        const std::optional<std::int16_t> actual = core::DoubleToInteger(value);
        // Restored before the comparison because a failing QCOMPARE returns from the function at
        // once and would leave the altered mode in force for the tests that follow.
        std::fesetround(FE_TONEAREST);
        QCOMPARE(actual, expected);
    }
}

void TestConversions::doubleToIntegerMatchesNearbyInt()
{
    // std::nearbyint follows the current rounding mode, so it is a valid reference for half to
    // even only in this one.
    QCOMPARE(std::fegetround(), FE_TONEAREST);
    std::mt19937_64 random(3);
    // Reaches past the 16-bit range at both ends, so results without a value occur too.
    std::uniform_real_distribution<double> wide(-40000.0, 40000.0);
    for (int i = 0; i < 200000; ++i) {
        // Every other value is a multiple of 1/4, so halves come up often.
        const double value = i % 2 ? wide(random) : std::round(wide(random) * 4.0) / 4.0;
        const double nearest = std::nearbyint(value);
        // The range is tested before the cast, since converting an out-of-range double to an
        // integer is undefined behaviour.
        const std::optional<std::int16_t> expected =
            nearest >= -32768.0 && nearest <= 32767.0
                ? std::optional<std::int16_t>(static_cast<std::int16_t>(nearest))
                : std::nullopt;
        if (core::DoubleToInteger(value) != expected)
            QFAIL(qPrintable(QString::number(value, 'g', 17)));
    }
}

void TestConversions::singleToText_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<std::string>("expected");

    const float inf = std::numeric_limits<float>::infinity();
    QTest::newRow("1261") << 1261.0f << std::string("1261");
    QTest::newRow("148") << 148.0f << std::string("148");
    QTest::newRow("negative") << -359000.0f << std::string("-359000");
    QTest::newRow("1.48") << 1.48f << std::string("1.48");
    QTest::newRow("-1.48") << -1.48f << std::string("-1.48");
    QTest::newRow("1087") << 1087.0f << std::string("1087");
    QTest::newRow("0.1") << 0.1f << std::string("0.1");
    QTest::newRow("a third") << 1.0f / 3.0f << std::string("0.3333333");
    // The single nearest 0.0001 is slightly less than it, but seven digits round it to
    // 1.000000E-04. The choice of form goes by the rounded value, so it is written in fixed form.
    QTest::newRow("0.0001 rounds up to the fixed form") << 0.0001f << std::string("0.0001");
    QTest::newRow("just below 0.0001")
        << std::nextafter(0.0001f, 0.0f) << std::string("9.999999E-05");
    QTest::newRow("1E-05") << 1e-5f << std::string("1E-05");
    QTest::newRow("1.5E-05") << 1.5e-5f << std::string("1.5E-05");
    // The first digit stands at 10^7, one place beyond the fixed form, and the zero at the end of
    // the mantissa is dropped.
    QTest::newRow("eight digits") << 13464560.0f << std::string("1.346456E+07");
    QTest::newRow("largest below 1E+07") << 9999999.0f << std::string("9999999");
    QTest::newRow("1E+07") << 1e7f << std::string("1E+07");
    // These singles lie just below their power of ten and reach it only at seven digits.
    QTest::newRow("0.01 rounds up") << 0.01f << std::string("0.01");
    QTest::newRow("1E-08 rounds up") << 1e-8f << std::string("1E-08");
    QTest::newRow("1E+11 rounds up") << 1e11f << std::string("1E+11");
    QTest::newRow("just below 1") << std::nextafter(1.0f, 0.0f) << std::string("0.9999999");
    QTest::newRow("tie to even up") << 1234567.5f << std::string("1234568");
    QTest::newRow("tie to even down") << 1234566.5f << std::string("1234566");
    QTest::newRow("3E+38") << 3e38f << std::string("3E+38");
    QTest::newRow("largest single")
        << std::numeric_limits<float>::max() << std::string("3.402823E+38");
    QTest::newRow("smallest denormal")
        << std::numeric_limits<float>::denorm_min() << std::string("1.401298E-45");
    QTest::newRow("zero") << 0.0f << std::string("0");
    // Unlike the other negative values, a negative zero is written without its sign.
    QTest::newRow("negative zero") << -0.0f << std::string("0");
    QTest::newRow("infinity") << inf << std::string("∞");
    QTest::newRow("minus infinity") << -inf << std::string("-∞");
    QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN()
                                  << std::string("не число");
}

void TestConversions::singleToText()
{
    QFETCH(float, value);
    QFETCH(std::string, expected);
    QCOMPARE(core::SingleToText(value), expected);
}

void TestConversions::singleToTextOfRandomSingles()
{
    std::mt19937_64 random(5);
    for (int i = 0; i < 100000; ++i) {
        // Random bit patterns spread over all exponents, denormals included, where random values
        // from a range would crowd near its top.
        float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        // Infinities, NaN and zero have no seven digits to compare; the table of fixed rows covers
        // them.
        if (!std::isfinite(value) || value == 0.0f)
            continue;
        // Dividing by the power of two from ilogb leaves a value in [1, 2), which is then scaled
        // by 2^-16 to 2^23. The result runs from about 1.5e-05 to 1.7e+07, across both places
        // where the form changes.
        if (i % 4 == 0) // many values within the fixed range too
            value = std::ldexp(std::fabs(value) / std::ldexp(1.0f, std::ilogb(value)),
                               static_cast<int>(random() % 40) - 16);
        const std::string text = core::SingleToText(value);
        // Nine significant digits identify a single uniquely, so the message is enough to repeat a
        // failing case.
        const QByteArray where = QByteArray::number(value, 'g', 9) + " as " + text.c_str();

        // Read the text back: sign, digits with at most one point, and an optional exponent.
        std::size_t at = 0;
        const bool negative = text[0] == '-';
        at += negative;
        std::string digits;
        // Counts the digits before the point, with -1 for no point: "0.00123" gives digits
        // "000123" and pointAfter 1. A second point is not refused in this loop, but the
        // from_chars check at the end would stop at it.
        int pointAfter = -1;
        while (at < text.size() &&
               (std::isdigit(static_cast<unsigned char>(text[at])) || text[at] == '.')) {
            if (text[at] == '.')
                pointAfter = static_cast<int>(digits.size());
            else
                digits += text[at];
            ++at;
        }
        int exponent = 0;
        // Whatever follows the digits must be a complete exponent: E, a sign and at least two
        // digits, as in E+07.
        const bool exponentForm = at < text.size();
        if (exponentForm) {
            QVERIFY2(text[at] == 'E' && (text[at + 1] == '+' || text[at + 1] == '-') &&
                         text.size() - at - 2 >= 2,
                     where);
            // Reading starts after the sign, which is applied by hand, because from_chars does not
            // accept a plus.
            const auto read =
                std::from_chars(text.data() + at + 2, text.data() + text.size(), exponent);
            QVERIFY2(read.ptr == text.data() + text.size(), where);
            if (text[at + 1] == '-')
                exponent = -exponent;
            QVERIFY2(digits.size() == 1 || pointAfter == 1, where);
        }
        QVERIFY2(negative == (value < 0.0f), where);
        QVERIFY2(pointAfter != static_cast<int>(digits.size()), where); // no bare trailing point
        if (pointAfter >= 0)
            QVERIFY2(digits.back() != '0', where); // shortest: no trailing zero after the point

        const std::size_t first = digits.find_first_not_of('0');
        QVERIFY2(first != std::string::npos, where);
        const int integerDigits = pointAfter >= 0 ? pointAfter : static_cast<int>(digits.size());
        // The power of ten of the first nonzero digit. For "0.00123" it is 0 + 1 - 1 - 3 = -3, and
        // for "1.5E-05" it is -5 + 1 - 1 - 0 = -5.
        const int firstPower = exponent + integerDigits - 1 - static_cast<int>(first);
        std::string significant = digits.substr(first);
        QVERIFY2(significant.size() <= 7, where);
        if (pointAfter < 0) // integer form may end in zeros that are places, not digits
            significant.erase(significant.find_last_not_of('0') + 1);
        // Pads to the fixed length that sevenDigits returns, so "148" is compared as 1480000.
        significant.resize(7, '0');

        const auto [expectedDigits, expectedPower] = sevenDigits(value);
        QVERIFY2(significant == expectedDigits && firstPower == expectedPower, where);
        // The power used here is the one after rounding, so a single just below 10^7 or 10^-4 that
        // rounds up to it is judged by the power it reaches.
        QVERIFY2(exponentForm == (expectedPower >= 7 || expectedPower < -4), where);
        // No needless leading zero: a first digit 0 only as in "0.00123".
        QVERIFY2(digits[0] != '0' || (!exponentForm && pointAfter == 1), where);

        // And the text reads back to within half a unit of its seventh digit.
        double readBack = 0.0;
        const auto read =
            std::from_chars(text.data() + negative, text.data() + text.size(), readBack);
        QVERIFY2(read.ptr == text.data() + text.size(), where);
        // For 1.48 the first power is 0, the seventh digit counts 10^-6 and the limit is 5e-07. An
        // exact tie such as 1234567.5 lies right on the limit, so the comparison adds a tiny
        // relative slack for rounding in pow and in the reading.
        const double halfUnit = 0.5 * std::pow(10.0, expectedPower - 6);
        QVERIFY2(std::fabs(readBack - std::fabs(static_cast<double>(value))) <=
                     halfUnit * (1 + 1e-9),
                 where);
    }
}

void TestConversions::orderedKeys_data()
{
    // Keys worked by hand from the singles' bits: a negative single's key is its bits with the
    // 31 magnitude bits turned round, so -0 is -1 and -1 is -(0x3f800000 + 1).
    QTest::addColumn<std::uint32_t>("bits");
    QTest::addColumn<std::int32_t>("key");
    QTest::newRow("+0") << 0x00000000U << 0;
    QTest::newRow("-0, just below +0") << 0x80000000U << -1;
    QTest::newRow("smallest subnormal") << 0x00000001U << 1;
    QTest::newRow("its negative") << 0x80000001U << -2;
    QTest::newRow("1") << 0x3f800000U << 0x3f800000;
    // Turning the low 31 bits of 0xbf800000 gives 0xc07fffff, which as a signed integer is
    // -0x3f800001. Larger magnitudes thus get lower keys, down to -infinity in the last row.
    QTest::newRow("-1") << 0xbf800000U << -0x3f800001;
    QTest::newRow("largest single") << 0x7f7fffffU << 0x7f7fffff;
    QTest::newRow("lowest single") << 0xff7fffffU << -0x7f800000;
    QTest::newRow("-infinity") << 0xff800000U << -0x7f800001;
}

void TestConversions::orderedKeys()
{
    QFETCH(std::uint32_t, bits);
    QFETCH(std::int32_t, key);
    QCOMPARE(core::OrderedKey(std::bit_cast<float>(bits)), key);
    // The way back must restore the exact bits. Compared as floats, -0 and +0 would be equal and a
    // mix-up of keys -1 and 0 would pass.
    QCOMPARE(std::bit_cast<std::uint32_t>(core::SingleOfKey(key)), bits);
}

// Supplies a main function that runs the slots without a graphical application. The moc output is
// included after it because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestConversions)
#include "test_conversions.moc"
