#pragma once

#include <array>
#include <string_view>

namespace engine
{

/// Number symbols of a culture, named as .NET's NumberFormatInfo. Texts are UTF-8.
struct NumberFormatInfo
{
    std::string_view NumberDecimalSeparator = ".";
    std::string_view NumberGroupSeparator = ",";
    /// Group sizes from the decimal point leftwards; the last size repeats; a final 0 stops grouping.
    std::array<int, 3> NumberGroupSizes = {3, 0, 0};
    int NumberGroupSizesCount = 1;
    /// Default precision of "F", "N".
    int NumberDecimalDigits = 2;
    /// Default precision of "P".
    int PercentDecimalDigits = 2;
    std::string_view NegativeSign = "-";
    std::string_view PositiveSign = "+";
    std::string_view PercentSymbol = "%";
    std::string_view PerMilleSymbol = "\u2030";
    std::string_view NaNSymbol = "NaN";
    std::string_view PositiveInfinitySymbol = "Infinity";
    std::string_view NegativeInfinitySymbol = "-Infinity";
    /// .NET's pattern numbers: positive 0 "n %", 1 "n%", 2 "%n", 3 "% n";
    /// negative 0 "-n %", 1 "-n%", 2 "-%n", 3 "%-n", 4 "%n-", 5 "n-%", 6 "n%-", 7 "-% n", 8 "n %-",
    /// 9 "% n-", 10 "% -n", 11 "n- %".
    int PercentPositivePattern = 0;
    int PercentNegativePattern = 0;
};

/// Date and time names and patterns of a culture, named as .NET's DateTimeFormatInfo. Texts are UTF-8.
struct DateTimeFormatInfo
{
    /// January first.
    std::array<std::string_view, 12> MonthNames{};
    std::array<std::string_view, 12> AbbreviatedMonthNames{};
    /// Used for "MMMM" when the pattern also holds a day number ("d MMMM"), as in Russian.
    std::array<std::string_view, 12> MonthGenitiveNames{};
    /// Sunday first.
    std::array<std::string_view, 7> DayNames{};
    std::array<std::string_view, 7> AbbreviatedDayNames{};
    std::string_view AMDesignator = "AM";
    std::string_view PMDesignator = "PM";
    std::string_view DateSeparator = "/";
    std::string_view TimeSeparator = ":";
    std::string_view ShortDatePattern; // "d"
    std::string_view LongDatePattern; // "D"
    std::string_view ShortTimePattern; // "t"
    std::string_view LongTimePattern; // "T"
    std::string_view FullDateTimePattern; // "F"; "f" is LongDatePattern + " " + ShortTimePattern
    /// "G": ShortDatePattern + " " + LongTimePattern.
    std::string_view GeneralLongTimePattern;
    /// "g": ShortDatePattern + " " + ShortTimePattern.
    std::string_view GeneralShortTimePattern;
    std::string_view MonthDayPattern; // "M", "m"
    std::string_view YearMonthPattern; // "Y", "y"
};

/// A named set of formatting conventions. The built-in cultures are static data that live for the
/// whole process; a culture made by the caller must outlive every use (its texts are views).
class CultureInfo
{
public:
    constexpr CultureInfo(std::string_view name, const NumberFormatInfo& numberFormat,
                          const DateTimeFormatInfo& dateTimeFormat)
        : _name(name), _numberFormat(numberFormat), _dateTimeFormat(dateTimeFormat)
    {
    }

    /// "" for the invariant culture.
    constexpr std::string_view Name() const { return _name; }
    constexpr const NumberFormatInfo& NumberFormat() const { return _numberFormat; }
    constexpr const DateTimeFormatInfo& DateTimeFormat() const { return _dateTimeFormat; }

    static const CultureInfo& Invariant();
    /// "", "en-US", "de-DE", "fr-FR", "ru-RU" (case-insensitive); any other name gives the invariant culture.
    static const CultureInfo& Get(std::string_view name);
    /// The culture Format and ToString use when none is given. Invariant until SetCurrent.
    static const CultureInfo& Current();
    /// Not owned: `culture` must outlive its use as the current culture.
    static void SetCurrent(const CultureInfo& culture);
    /// Back to the invariant culture.
    static void ResetForTests();

private:
    std::string_view _name;
    NumberFormatInfo _numberFormat;
    DateTimeFormatInfo _dateTimeFormat;
};

}
