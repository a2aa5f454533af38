/*
 * Holds the number and date formatting data of five cultures as compile-time tables and hands out
 * references to them. Each culture pairs one number table with one date table, and a lookup by
 * name scans the list of cultures, falling back to the invariant one. A single process-wide
 * pointer selects the current culture; it starts at the invariant one and changes only through
 * SetCurrent and ResetForTests. Nothing is allocated or loaded, so references to the built-in
 * cultures stay valid while the program runs.
 */
#include "engine/core/text/Culture.h"

#include "engine/core/text/detail/PatternText.h"

namespace engine
{

namespace
{

// January comes first, so month 7 sits at index 6. The invariant and en-US tables share these
// names.
constexpr std::array<std::string_view, 12> kEnglishMonths = {"January",   "February", "March",    "April",
                                                             "May",       "June",     "July",     "August",
                                                             "September", "October",  "November", "December"};
constexpr std::array<std::string_view, 12> kEnglishMonthsShort = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// The week starts with Sunday at index 0, the numbering of .NET's DayOfWeek; the German, French
// and Russian day lists keep the same order, so one index works in every culture.
constexpr std::array<std::string_view, 7> kEnglishDays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                          "Thursday", "Friday", "Saturday"};
constexpr std::array<std::string_view, 7> kEnglishDaysShort = {"Sun", "Mon", "Tue", "Wed",
                                                               "Thu", "Fri", "Sat"};

// The named cultures carry the CLDR data that .NET shows on ICU; the invariant culture is the one the
// game formats with, and its data is exact.

constexpr NumberFormatInfo kInvariantNumbers{};

// Month, day and 24-hour fields are zero-padded, so numeric dates with a four-digit year have a
// constant width: 3 July 2024, 13:05:09 reads 07/03/2024 13:05:09 in the general long pattern. The
// general patterns are written out in full rather than joined from the date and time patterns, so
// a change to one of those must be repeated in them and in the full pattern.
constexpr DateTimeFormatInfo kInvariantDates{
    .MonthNames = kEnglishMonths,
    .AbbreviatedMonthNames = kEnglishMonthsShort,
    .MonthGenitiveNames = kEnglishMonths,
    .DayNames = kEnglishDays,
    .AbbreviatedDayNames = kEnglishDaysShort,
    .AMDesignator = "AM",
    .PMDesignator = "PM",
    .DateSeparator = "/",
    .TimeSeparator = ":",
    .ShortDatePattern = "MM/dd/yyyy",
    .LongDatePattern = "dddd, dd MMMM yyyy",
    .ShortTimePattern = "HH:mm",
    .LongTimePattern = "HH:mm:ss",
    .FullDateTimePattern = "dddd, dd MMMM yyyy HH:mm:ss",
    .GeneralLongTimePattern = "MM/dd/yyyy HH:mm:ss",
    .GeneralShortTimePattern = "MM/dd/yyyy HH:mm",
    .MonthDayPattern = "MMMM dd",
    .YearMonthPattern = "yyyy MMMM",
};

// Fields not named here keep the defaults of NumberFormatInfo, as in the other number tables.
// U+221E is the infinity sign. In .NET's numbering, percent pattern 1 puts the sign right after
// the number, as in 12% and -12%.
constexpr NumberFormatInfo kEnUsNumbers{
    .PositiveInfinitySymbol = "\u221E",
    .NegativeInfinitySymbol = "-\u221E",
    .PercentPositivePattern = 1,
    .PercentNegativePattern = 1,
};

// Single-letter fields drop the leading zero, and h with tt gives a 12-hour clock with the
// designator: 3 July 2024, 13:05:09 reads 7/3/2024 1:05:09 PM in the general long pattern.
constexpr DateTimeFormatInfo kEnUsDates{
    .MonthNames = kEnglishMonths,
    .AbbreviatedMonthNames = kEnglishMonthsShort,
    .MonthGenitiveNames = kEnglishMonths,
    .DayNames = kEnglishDays,
    .AbbreviatedDayNames = kEnglishDaysShort,
    .AMDesignator = "AM",
    .PMDesignator = "PM",
    .DateSeparator = "/",
    .TimeSeparator = ":",
    .ShortDatePattern = "M/d/yyyy",
    .LongDatePattern = "dddd, MMMM d, yyyy",
    .ShortTimePattern = "h:mm tt",
    .LongTimePattern = "h:mm:ss tt",
    .FullDateTimePattern = "dddd, MMMM d, yyyy h:mm:ss tt",
    .GeneralLongTimePattern = "M/d/yyyy h:mm:ss tt",
    .GeneralShortTimePattern = "M/d/yyyy h:mm tt",
    .MonthDayPattern = "MMMM d",
    .YearMonthPattern = "MMMM yyyy",
};

// Comma and period swap roles against English usage: one thousand two hundred thirty-four and a
// half is written 1.234,5 when grouped. Text formatted this way must be read back with the same
// culture, or the separators change the value.
constexpr NumberFormatInfo kDeDeNumbers{
    .NumberDecimalSeparator = ",",
    .NumberGroupSeparator = ".",
    .PositiveInfinitySymbol = "\u221E",
    .NegativeInfinitySymbol = "-\u221E",
};

// Serves as both the plain and the genitive list, since German month names do not change after a
// day number.
constexpr std::array<std::string_view, 12> kGermanMonths = {"Januar",    "Februar", "M\u00E4rz", "April",
                                                            "Mai",       "Juni",    "Juli",      "August",
                                                            "September", "Oktober", "November",  "Dezember"};

// Abbreviations vary in length, and names left whole, such as Mai and Juni, carry no period, so
// code reading them cannot count on three letters. The period after d in the long patterns is
// literal text that marks the ordinal: Mittwoch, 3. Juli 2024.
constexpr DateTimeFormatInfo kDeDeDates{
    .MonthNames = kGermanMonths,
    .AbbreviatedMonthNames = {"Jan.", "Feb.", "M\u00E4rz", "Apr.", "Mai", "Juni", "Juli", "Aug.", "Sept.",
                              "Okt.", "Nov.", "Dez."},
    .MonthGenitiveNames = kGermanMonths,
    .DayNames = {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"},
    .AbbreviatedDayNames = {"So.", "Mo.", "Di.", "Mi.", "Do.", "Fr.", "Sa."},
    .AMDesignator = "AM",
    .PMDesignator = "PM",
    .DateSeparator = ".",
    .TimeSeparator = ":",
    .ShortDatePattern = "dd.MM.yyyy",
    .LongDatePattern = "dddd, d. MMMM yyyy",
    .ShortTimePattern = "HH:mm",
    .LongTimePattern = "HH:mm:ss",
    .FullDateTimePattern = "dddd, d. MMMM yyyy HH:mm:ss",
    .GeneralLongTimePattern = "dd.MM.yyyy HH:mm:ss",
    .GeneralShortTimePattern = "dd.MM.yyyy HH:mm",
    .MonthDayPattern = "d. MMMM",
    .YearMonthPattern = "MMMM yyyy",
};

// Groups are separated by U+202F, a narrow no-break space that takes three bytes in UTF-8. Code
// that handles separators must treat them as strings, not as single chars, and a plain space in
// input is not equal to it.
constexpr NumberFormatInfo kFrFrNumbers{
    .NumberDecimalSeparator = ",",
    .NumberGroupSeparator = "\u202F",
    .PositiveInfinitySymbol = "\u221E",
    .NegativeInfinitySymbol = "-\u221E",
};

// Month and day names are lower case, as French writes them within a sentence.
constexpr std::array<std::string_view, 12> kFrenchMonths = {
    "janvier", "f\u00E9vrier", "mars",      "avril",   "mai",      "juin",
    "juillet", "ao\u00FBt",    "septembre", "octobre", "novembre", "d\u00E9cembre"};

// Juin and juillet share their first three letters, so the short forms are juin and juil. to keep
// them apart. The long date has no comma after the weekday: mercredi 3 juillet 2024.
constexpr DateTimeFormatInfo kFrFrDates{
    .MonthNames = kFrenchMonths,
    .AbbreviatedMonthNames = {"janv.", "f\u00E9vr.", "mars", "avr.", "mai", "juin", "juil.", "ao\u00FBt",
                              "sept.", "oct.", "nov.", "d\u00E9c."},
    .MonthGenitiveNames = kFrenchMonths,
    .DayNames = {"dimanche", "lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi"},
    .AbbreviatedDayNames = {"dim.", "lun.", "mar.", "mer.", "jeu.", "ven.", "sam."},
    .AMDesignator = "AM",
    .PMDesignator = "PM",
    .DateSeparator = "/",
    .TimeSeparator = ":",
    .ShortDatePattern = "dd/MM/yyyy",
    .LongDatePattern = "dddd d MMMM yyyy",
    .ShortTimePattern = "HH:mm",
    .LongTimePattern = "HH:mm:ss",
    .FullDateTimePattern = "dddd d MMMM yyyy HH:mm:ss",
    .GeneralLongTimePattern = "dd/MM/yyyy HH:mm:ss",
    .GeneralShortTimePattern = "dd/MM/yyyy HH:mm",
    .MonthDayPattern = "d MMMM",
    .YearMonthPattern = "MMMM yyyy",
};

// The group separator is U+00A0, the ordinary no-break space: two bytes in UTF-8, and a different
// character from the narrow one in the French table.
constexpr NumberFormatInfo kRuRuNumbers{
    .NumberDecimalSeparator = ",",
    .NumberGroupSeparator = "\u00A0",
    .PositiveInfinitySymbol = "\u221E",
    .NegativeInfinitySymbol = "-\u221E",
};

// The one table here whose genitive month names differ from the plain ones: Russian uses the
// genitive after a day number and the plain form when the month stands without a day. Both lists
// must keep the same order, as one month index serves either. The quoted text in the long patterns
// is the abbreviation for year; the quotes mark it as literal, so it is copied to the output
// instead of being read as format letters.
constexpr DateTimeFormatInfo kRuRuDates{
    .MonthNames = {"\u044F\u043D\u0432\u0430\u0440\u044C", "\u0444\u0435\u0432\u0440\u0430\u043B\u044C",
                   "\u043C\u0430\u0440\u0442", "\u0430\u043F\u0440\u0435\u043B\u044C", "\u043C\u0430\u0439",
                   "\u0438\u044E\u043D\u044C", "\u0438\u044E\u043B\u044C",
                   "\u0430\u0432\u0433\u0443\u0441\u0442", "\u0441\u0435\u043D\u0442\u044F\u0431\u0440\u044C",
                   "\u043E\u043A\u0442\u044F\u0431\u0440\u044C", "\u043D\u043E\u044F\u0431\u0440\u044C",
                   "\u0434\u0435\u043A\u0430\u0431\u0440\u044C"},
    .AbbreviatedMonthNames = {"\u044F\u043D\u0432.", "\u0444\u0435\u0432\u0440.", "\u043C\u0430\u0440\u0442",
                              "\u0430\u043F\u0440.", "\u043C\u0430\u0439", "\u0438\u044E\u043D\u044C",
                              "\u0438\u044E\u043B\u044C", "\u0430\u0432\u0433.", "\u0441\u0435\u043D\u0442.",
                              "\u043E\u043A\u0442.", "\u043D\u043E\u044F\u0431.", "\u0434\u0435\u043A."},
    .MonthGenitiveNames =
        {"\u044F\u043D\u0432\u0430\u0440\u044F", "\u0444\u0435\u0432\u0440\u0430\u043B\u044F",
         "\u043C\u0430\u0440\u0442\u0430", "\u0430\u043F\u0440\u0435\u043B\u044F", "\u043C\u0430\u044F",
         "\u0438\u044E\u043D\u044F", "\u0438\u044E\u043B\u044F", "\u0430\u0432\u0433\u0443\u0441\u0442\u0430",
         "\u0441\u0435\u043D\u0442\u044F\u0431\u0440\u044F", "\u043E\u043A\u0442\u044F\u0431\u0440\u044F",
         "\u043D\u043E\u044F\u0431\u0440\u044F", "\u0434\u0435\u043A\u0430\u0431\u0440\u044F"},
    .DayNames = {"\u0432\u043E\u0441\u043A\u0440\u0435\u0441\u0435\u043D\u044C\u0435",
                 "\u043F\u043E\u043D\u0435\u0434\u0435\u043B\u044C\u043D\u0438\u043A",
                 "\u0432\u0442\u043E\u0440\u043D\u0438\u043A", "\u0441\u0440\u0435\u0434\u0430",
                 "\u0447\u0435\u0442\u0432\u0435\u0440\u0433", "\u043F\u044F\u0442\u043D\u0438\u0446\u0430",
                 "\u0441\u0443\u0431\u0431\u043E\u0442\u0430"},
    .AbbreviatedDayNames = {"\u0432\u0441", "\u043F\u043D", "\u0432\u0442", "\u0441\u0440", "\u0447\u0442",
                            "\u043F\u0442", "\u0441\u0431"},
    .AMDesignator = "AM",
    .PMDesignator = "PM",
    .DateSeparator = ".",
    .TimeSeparator = ":",
    .ShortDatePattern = "dd.MM.yyyy",
    .LongDatePattern = "d MMMM yyyy '\u0433.'",
    .ShortTimePattern = "HH:mm",
    .LongTimePattern = "HH:mm:ss",
    .FullDateTimePattern = "d MMMM yyyy '\u0433.' HH:mm:ss",
    .GeneralLongTimePattern = "dd.MM.yyyy HH:mm:ss",
    .GeneralShortTimePattern = "dd.MM.yyyy HH:mm",
    .MonthDayPattern = "d MMMM",
    .YearMonthPattern = "MMMM yyyy '\u0433.'",
};

constexpr CultureInfo kInvariant{"", kInvariantNumbers, kInvariantDates};
constexpr CultureInfo kEnUs{"en-US", kEnUsNumbers, kEnUsDates};
constexpr CultureInfo kDeDe{"de-DE", kDeDeNumbers, kDeDeDates};
constexpr CultureInfo kFrFr{"fr-FR", kFrFrNumbers, kFrFrDates};
constexpr CultureInfo kRuRu{"ru-RU", kRuRuNumbers, kRuRuDates};

// Get searches only this list, so a new culture has to be added here or its name resolves to the
// invariant one.
constexpr const CultureInfo* kCultures[] = {&kInvariant, &kEnUs, &kDeDe, &kFrFr, &kRuRu};

struct CultureState
{
    // Points at a culture instead of copying it, and is never null: it starts at a built-in table
    // and is later set only from references.
    const CultureInfo* current = &kInvariant;
};

CultureState gCulture;

}

const CultureInfo& CultureInfo::Invariant()
{
    return kInvariant;
}

// Compares whole names, ignoring ASCII case: "DE-de" finds the German culture, while "de" alone
// matches nothing. An unknown name yields the invariant culture without an error, so a caller that
// must tell the two apart has to check Name() on the result.
const CultureInfo& CultureInfo::Get(std::string_view name)
{
    for (const CultureInfo* culture : kCultures)
    {
        if (text::detail::EqualsIgnoreAsciiCase(culture->Name(), name))
            return *culture;
    }
    return kInvariant;
}

const CultureInfo& CultureInfo::Current()
{
    return *gCulture.current;
}

// Keeps the address of the argument, so the culture must outlive its time as the current one.
// Results of Get and Invariant qualify; a temporary or local CultureInfo would leave Current()
// with a dangling reference.
void CultureInfo::SetCurrent(const CultureInfo& culture)
{
    gCulture.current = &culture;
}

void CultureInfo::ResetForTests()
{
    gCulture.current = &kInvariant;
}

}
