/*
 * Pins down the text of numbers in three ways of formatting: the default form, the standard
 * formats of a letter and a precision, and custom patterns of digit placeholders. Each has its own
 * rounding rule, so the same value can give different texts: 2.675 is 2.67 with F2 but 2.68 with
 * 0.00. The expected texts are in tables passed to ExpectAll, which reports a mismatch by its row
 * number.
 */
#include "engine/core/text/Format.h"

#include <gtest/gtest.h>

#include "tests/engine/core/text/FormatTestSupport.h"
#include <cmath>
#include <cstdint>
#include <limits>

namespace engine
{
namespace
{

using tests::ExpectAll;
using tests::FormatTest;

TEST_F(FormatTest, DefaultFormOfNumbersIsShortestRoundTrip)
{
    const double inf = std::numeric_limits<double>::infinity();
    // The shortest digits that read back as the same value depend on the type, so a third takes 16
    // digits as double and 8 as float. The plain form lasts as long as the integer digits fit the
    // limit given below: 1e15 has 16 of them but one significant digit and goes to exponent form,
    // while a value with 17 significant digits may show 17 integer digits. An unsigned char counts
    // as a number, a char as text.
    ExpectAll({
        {Format("{0}", 42), "42"},
        {Format("{0}", -7), "-7"},
        {Format("{0}", std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
        {Format("{0}", std::numeric_limits<std::uint64_t>::max()), "18446744073709551615"},
        {Format("{0}", static_cast<unsigned char>(200)), "200"},
        {Format("{0}", 0.1f), "0.1"},
        {Format("{0}", 0.1), "0.1"},
        {Format("{0}", 0.1 + 0.2), "0.30000000000000004"},
        {Format("{0}", 1.0 / 3.0), "0.3333333333333333"},
        {Format("{0}", 1.0f / 3.0f), "0.33333334"},
        {Format("{0}", 2.5), "2.5"},
        {Format("{0}", 100.0), "100"},
        {Format("{0}", -0.0), "-0"},
        {Format("{0}", 0.0), "0"},
        // Exponent form below 1E-04 and past max(15, digits) integer digits for double, 7 for float.
        {Format("{0}", 0.0001), "0.0001"},
        {Format("{0}", 0.00001), "1E-05"},
        {Format("{0}", 1.5e-7), "1.5E-07"},
        {Format("{0}", 1e14), "100000000000000"},
        {Format("{0}", 1e15), "1E+15"},
        {Format("{0}", 123456789012345678.0 / 10), "12345678901234568"}, // 17 digits: no exponent
        {Format("{0}", 1e17), "1E+17"},
        {Format("{0}", 123456789012345678.0), "1.2345678901234568E+17"},
        {Format("{0}", 1.7976931348623157e308), "1.7976931348623157E+308"},
        {Format("{0}", 12345678.0f), "12345678"},
        {Format("{0}", 1e9f), "1E+09"},
        {Format("{0}", 1e7f), "1E+07"},
        {Format("{0}", 1234567.0f), "1234567"},
        {Format("{0}", 1.401298e-45f), "1E-45"},
        {Format("{0}", std::nan("")), "NaN"},
        {Format("{0}", inf), "Infinity"},
        {Format("{0}", -inf), "-Infinity"},
        {Format("{0} {1}", true, false), "True False"},
        {Format("{0}", 'x'), "x"},
    });
}

TEST_F(FormatTest, StandardNumericFormats)
{
    // X writes negative numbers in two's complement at the width of the argument's type, so -1
    // gives 8 digits as int and 16 as std::int64_t. D5 counts digits without the sign. F10 exposes
    // the float's stored value behind 0.1. G turns to exponent form when the integer digits exceed
    // the precision, as with 1234.5 in G3, and uses at least two exponent digits where E uses
    // three. Integers round halves up: 12345 in E3 gives 1.235, not 1.234.
    ExpectAll({
        {Format("{0:F2}", 3.14159), "3.14"},
        {Format("{0:F}", 2.0), "2.00"},
        {Format("{0:f1}", 1234.56), "1234.6"},
        {Format("{0:F2}", 5), "5.00"},
        {Format("{0:F3}", 0.0004), "0.000"},
        {Format("{0:F10}", 0.1f), "0.1000000015"},
        {Format("{0:N}", 1234567.891), "1,234,567.89"},
        {Format("{0:N0}", 1234567.5), "1,234,568"},
        {Format("{0:N1}", -1234), "-1,234.0"},
        {Format("{0:N0}", 999), "999"},
        {Format("{0:D}", 42), "42"},
        {Format("{0:D5}", -42), "-00042"},
        {Format("{0:X}", 255), "FF"},
        {Format("{0:x8}", 255), "000000ff"},
        {Format("{0:X}", -1), "FFFFFFFF"},
        {Format("{0:X}", std::int64_t{-1}), "FFFFFFFFFFFFFFFF"},
        {Format("{0:X}", static_cast<short>(-2)), "FFFE"},
        {Format("{0:P}", 0.5), "50.00 %"},
        {Format("{0:P1}", -0.1234), "-12.3 %"},
        {Format("{0:P0}", 1), "100 %"},
        {Format("{0:E}", 12345.678), "1.234568E+004"},
        {Format("{0:e2}", -0.00012345), "-1.23e-004"},
        {Format("{0:E0}", 0.0), "0E+000"},
        {Format("{0:E3}", 12345), "1.235E+004"},
        {Format("{0:G}", 0.1), "0.1"},
        {Format("{0:G3}", 1234.5), "1.23E+03"},
        {Format("{0:G5}", 0.000012345), "1.2345E-05"},
        {Format("{0:g4}", 3.14159), "3.142"},
        {Format("{0:G}", 12345), "12345"},
        {Format("{0:G2}", 12345), "1.2E+04"},
        {Format("{0:R}", 0.30000000000000004), "0.30000000000000004"},
        {Format("{0:R}", 0.1f), "0.1"},
    });
}

TEST_F(FormatTest, StandardFormatsRoundTheExactValueTiesToEven)
{
    // The binary value decides, not the decimal literal in the source. Only a value that lies
    // exactly halfway is a tie: 0.125 goes down to 0.12 and 0.375 up to 0.38, both ending in an
    // even digit. Percent scales before rounding, so 0.125 becomes 12.5 and then 12.
    ExpectAll({
        {Format("{0:F2}", 0.125), "0.12"}, // exactly representable tie
        {Format("{0:F2}", 0.375), "0.38"},
        {Format("{0:F2}", 2.675), "2.67"}, // really 2.67499999...
        {Format("{0:F2}", 1.005), "1.00"}, // really 1.00499999...
        {Format("{0:F0}", 0.5), "0"},
        {Format("{0:F0}", 1.5), "2"},
        {Format("{0:F0}", 2.5), "2"},
        {Format("{0:F0}", 3.5), "4"},
        {Format("{0:F0}", -0.5), "-0"},
        {Format("{0:F1}", 0.25), "0.2"},
        {Format("{0:F2}", 9.995), "9.99"}, // really 9.99499999...
        {Format("{0:F1}", 9.96), "10.0"}, // carry into a new digit
        {Format("{0:N0}", 999.5), "1,000"}, // carry that adds a group
        {Format("{0:E1}", 1.25), "1.2E+000"},
        {Format("{0:P0}", 0.125), "12 %"},
        // A negative value that rounds to zero keeps its sign, as .NET Core 3.0+.
        {Format("{0:F2}", -0.001), "-0.00"},
        {Format("{0:F0}", -0.0), "-0"},
    });
}

// Custom patterns round halves away from zero, unlike the standard formats: 1.25 gives 1.3 and
// -1.25 gives -1.3. Cut to 15 digits, 2.675 is a true half and therefore goes up.
TEST_F(FormatTest, CustomNumericFormats)
{
    // Sections are split by semicolons into positive, negative and zero. The negative one supplies
    // its own sign, so -12 becomes (12) with no minus. A # prints nothing for a zero that is not
    // needed, which makes 0 an empty text. Two commas before the point divide by a million:
    // 1234567890 becomes 1234.6. In an exponent, e-0 shows a sign for negative powers only, so
    // 5000 is 5e3.
    ExpectAll({
        {Format("{0:0.#}", 1.25), "1.3"},
        {Format("{0:0.#}", 1.0), "1"},
        {Format("{0:0.#}", 0.04), "0"},
        {Format("{0:0.#}", -1.25), "-1.3"},
        {Format("{0:0.#}", -0.04), "-0"},
        {Format("{0:0.##}", 3.14159), "3.14"},
        {Format("{0:0.##}", 2.5), "2.5"},
        {Format("{0:0.00}", 2.0), "2.00"},
        {Format("{0:0.00}", 2.675), "2.68"}, // custom patterns first cut to 15 digits
        {Format("{0:0.00}", 7), "7.00"},
        {Format("{0:#,##0}", 1234567), "1,234,567"},
        {Format("{0:#,##0}", 12), "12"},
        {Format("{0:#,##0}", -1234.5), "-1,235"},
        {Format("{0:#,##0.00}", 1234.5678), "1,234.57"},
        {Format("{0:0,0}", 1234), "1,234"},
        {Format("{0:00}", 5), "05"},
        {Format("{0:00}", 123), "123"},
        {Format("{0:000}", 7), "007"},
        {Format("{0:00}", -5), "-05"},
        {Format("{0:00}", 4.5f), "05"},
        {Format("{0:#.##}", 0), ""},
        {Format("{0:#.##}", 0.5), ".5"},
        {Format("{0:#}", 0.0), ""},
        {Format("{0:+0;-0;0}", 5), "+5"},
        {Format("{0:+0;-0;0}", -5), "-5"},
        {Format("{0:+0;-0;0}", 0), "0"},
        {Format("{0:+0;-0;0}", -0.2), "0"}, // rounds to zero: the zero section
        {Format("{0:0;(0)}", -12), "(12)"},
        {Format("{0:0;;zero}", 0.0), "zero"},
        {Format("{0:#,##0,}", 1234567), "1,235"}, // trailing comma scales by 1000
        {Format("{0:0,,.0}", 1234567890), "1234.6"},
        {Format("{0:0%}", 0.256), "26%"},
        {Format("{0:0.0\u2030}", 0.0123), "12.3\u2030"},
        {Format("{0:0.0E+00}", 12345.0), "1.2E+04"},
        {Format("{0:0.###E0}", 0.000123), "1.23E-4"},
        {Format("{0:0e-0}", 5000), "5e3"},
        {Format("{0:0 'pts'}", 12), "12 pts"},
        {Format("{0:\"x\"0}", 3), "x3"},
        {Format("{0:0\\#}", 3), "3#"},
        {Format("{0:#0.0 m}", 12.345), "12.3 m"},
    });
}

}
}
