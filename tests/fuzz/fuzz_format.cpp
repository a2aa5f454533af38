// The composite formatter and the number, date and time-span formats, with hostile patterns and
// argument values (every bit pattern of the numbers, dates across the whole calendar, any
// time span). Input: a culture byte, then the argument values, then the pattern. Properties:
// nothing escapes; text without braces comes back as it is; the default form of a double reads
// back as the same double in the invariant culture.

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <fuzzer/FuzzedDataProvider.h>

#include "engine/core/DateTime.h"
#include "engine/core/TimeSpan.h"
#include "engine/core/text/Format.h"
#include "engine/core/text/FormatArg.h"
#include "tests/fuzz/support/FuzzCultures.h"
#include "tests/fuzz/support/FuzzSession.h"

namespace
{

/// The default text of a double as from_chars reads it: the same value, NaN as NaN.
void CheckRoundTrip(double value)
{
    const std::string text = engine::ToString(value, {}, engine::CultureInfo::Invariant());
    std::string readable = text;
    if (text == "Infinity" || text == "-Infinity")
        readable = text[0] == '-' ? "-inf" : "inf";
    double back = 0.0;
    const auto [end, error] = std::from_chars(readable.data(), readable.data() + readable.size(), back);
    FUZZ_CHECK(error == std::errc() && end == readable.data() + readable.size());
    FUZZ_CHECK(std::isnan(value) ? std::isnan(back)
                                 : back == value && std::signbit(back) == std::signbit(value));
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    snowsling::fuzz::FuzzSession::BeginInput();
    FuzzedDataProvider input(data, size);
    const engine::CultureInfo& culture = snowsling::fuzz::CultureFor(input.ConsumeIntegral<std::uint8_t>());
    const auto signedNumber = input.ConsumeIntegral<std::int64_t>();
    const auto unsignedNumber = input.ConsumeIntegral<std::uint64_t>();
    const auto smallNumber = input.ConsumeIntegral<std::int16_t>();
    const auto doubleNumber = std::bit_cast<double>(input.ConsumeIntegral<std::uint64_t>());
    const auto floatNumber = std::bit_cast<float>(input.ConsumeIntegral<std::uint32_t>());
    const engine::DateTime date(
        input.ConsumeIntegralInRange<std::int64_t>(engine::DateTime::MinTicks, engine::DateTime::MaxTicks),
        static_cast<engine::DateTimeKind>(input.ConsumeIntegralInRange<int>(0, 2)));
    const engine::TimeSpan span(input.ConsumeIntegral<std::int64_t>());
    const std::string text = input.ConsumeRandomLengthString(16);
    const std::string pattern = input.ConsumeRemainingBytesAsString();

    const std::array<engine::FormatArg, 9> args = {
        engine::FormatArg(signedNumber), engine::FormatArg(unsignedNumber), engine::FormatArg(smallNumber),
        engine::FormatArg(doubleNumber), engine::FormatArg(floatNumber),    engine::FormatArg(date),
        engine::FormatArg(span),         engine::FormatArg(text),           engine::FormatArg(text.empty())};
    const std::string composite = engine::FormatArgs(culture, pattern, args);
    if (pattern.find_first_of("{}") == std::string::npos)
        FUZZ_CHECK(composite == pattern);
    for (const engine::FormatArg& arg : args)
        (void)engine::FormatValue(arg, pattern, culture);
    CheckRoundTrip(doubleNumber);
    CheckRoundTrip(static_cast<double>(floatNumber));
    return 0;
}
