// The date parsers: ISO 8601 and the exact parser with any pattern, in every built-in culture.
// Input: a culture byte, a date (ticks and kind) for the round trips, then a pattern line and the
// text to parse. Properties: nothing escapes; a text that parses formats back (same pattern and
// culture) to a text that parses and formats as itself; a date written in the forms the game stores
// dates in ("o", "s", "yyyy-MM-dd", "G", "D") reads back as that date, to the form's precision.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <fuzzer/FuzzedDataProvider.h>

#include "engine/core/DateTime.h"
#include "engine/core/TimeSpan.h"
#include "tests/fuzz/support/FuzzCultures.h"
#include "tests/fuzz/support/FuzzSession.h"

namespace
{

using engine::DateTime;
using engine::TimeSpan;

/// `date` written with `format` reads back with the ticks cut to `precision`.
void CheckStoredForm(DateTime date, std::string_view format, std::int64_t precision,
                     const engine::CultureInfo& culture)
{
    const std::string text = date.ToString(format, culture);
    const std::optional<DateTime> back = DateTime::TryParseExact(text, format, culture);
    FUZZ_CHECK(back.has_value());
    FUZZ_CHECK(back->Ticks() == date.Ticks() - date.Ticks() % precision);
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    snowsling::fuzz::FuzzSession::BeginInput();
    FuzzedDataProvider input(data, size);
    const engine::CultureInfo& culture = snowsling::fuzz::CultureFor(input.ConsumeIntegral<std::uint8_t>());
    const DateTime date(input.ConsumeIntegralInRange<std::int64_t>(DateTime::MinTicks, DateTime::MaxTicks),
                        static_cast<engine::DateTimeKind>(input.ConsumeIntegralInRange<int>(0, 2)));
    const std::string rest = input.ConsumeRemainingBytesAsString();
    const std::size_t lineEnd = rest.find('\n');
    const std::string format = rest.substr(0, lineEnd);
    const std::string text = lineEnd == std::string::npos ? rest : rest.substr(lineEnd + 1);

    (void)DateTime::TryParseIso8601(text);
    if (const std::optional<DateTime> parsed = DateTime::TryParseExact(text, format, culture))
    {
        // A pattern may lose what the text held (an hour without its AM/PM designator, a
        // two-digit year, an offset converted to local time), so the date need not come back;
        // but the written text must read again and write as itself.
        const std::string written = parsed->ToString(format, culture);
        const std::optional<DateTime> again = DateTime::TryParseExact(written, format, culture);
        FUZZ_CHECK(again.has_value());
        FUZZ_CHECK(again->ToString(format, culture) == written);
    }

    const std::optional<DateTime> iso = DateTime::TryParseIso8601(date.ToString("o"));
    FUZZ_CHECK(iso.has_value() && iso->Ticks() == date.Ticks());
    CheckStoredForm(date, "o", 1, engine::CultureInfo::Invariant());
    CheckStoredForm(date, "s", TimeSpan::TicksPerSecond, engine::CultureInfo::Invariant());
    CheckStoredForm(date, "yyyy-MM-dd", TimeSpan::TicksPerDay, engine::CultureInfo::Invariant());
    CheckStoredForm(date, "G", TimeSpan::TicksPerSecond, culture);
    CheckStoredForm(date, "D", TimeSpan::TicksPerDay, culture);
    return 0;
}
