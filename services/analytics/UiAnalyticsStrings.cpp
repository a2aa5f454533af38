/*
 * Turns a name into lower snake case in one pass, looking one character back and one ahead to find
 * where words begin.
 */
#include "services/analytics/UiAnalyticsStrings.h"

#include <cctype>
#include <cstddef>

namespace snowsling
{
namespace
{

bool IsUpper(char c)
{
    // The cast keeps bytes above 127 from arriving as negative values, for which the function is
    // undefined.
    return std::isupper(static_cast<unsigned char>(c)) != 0;
}

bool IsLower(char c)
{
    return std::islower(static_cast<unsigned char>(c)) != 0;
}

bool IsDigit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

void AppendSeparator(std::string& out)
{
    if (!out.empty() && out.back() != '_')
        out.push_back('_');
}

}

std::string UiAnalyticsStrings::ToSnakeCase(std::string_view value)
{
    std::string out;
    out.reserve(value.size() + value.size() / 2);
    for (std::size_t i = 0; i < value.size(); ++i)
    {
        const char c = value[i];
        if (!IsUpper(c) && !IsLower(c) && !IsDigit(c))
        {
            AppendSeparator(out);
            continue;
        }
        if (IsUpper(c) && i > 0)
        {
            const char previous = value[i - 1];
            const bool nextIsLower = i + 1 < value.size() && IsLower(value[i + 1]);
            // In "HTTPServer" the S follows P and precedes e, so it opens a word: "http_server".
            // The earlier capitals have no lower-case neighbour and stay together.
            if (IsLower(previous) || IsDigit(previous) || (IsUpper(previous) && nextIsLower))
                AppendSeparator(out);
        }
        out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    // Separators are merged as they are added, so at most one can be left at the end.
    if (!out.empty() && out.back() == '_')
        out.pop_back();
    return out;
}

}
