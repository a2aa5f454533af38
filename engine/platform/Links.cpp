/*
 * Records opened links in one process-wide list, in call order. OpenMail builds its link and goes
 * through OpenURL, so mail and other links share that list.
 */
#include "engine/platform/Links.h"

#include "engine/core/Debug.h"
#include "engine/core/Statics.h"

namespace engine
{

namespace
{

struct LinkState
{
    std::vector<std::string> opened;
};

ProcessState<LinkState> g_links;

bool IsUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == '~';
}

}

void Links::OpenURL(std::string_view url)
{
    if (url.empty())
    {
        Debug::LogWarning("Links: OpenURL without a link; ignored");
        return;
    }
    g_links->opened.emplace_back(url);
}

void Links::OpenMail(std::string_view address, std::string_view subject, std::string_view body)
{
    // Escaping keeps a & in the text from starting another field: the subject "A&B" is sent as
    // "A%26B".
    OpenURL("mailto:" + std::string(address) + "?subject=" + EscapeDataString(subject) +
            "&body=" + EscapeDataString(body));
}

std::string Links::EscapeDataString(std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text)
    {
        // Where char is signed, bytes above 0x7F are negative and would index outside kHex; the
        // cast keeps both halves within 0 to 15. Byte 0xC3 becomes "%C3".
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c))
        {
            out += ch;
            continue;
        }
        out += '%';
        out += kHex[c >> 4];
        out += kHex[c & 0x0F];
    }
    return out;
}

const std::vector<std::string>& Links::openedUrls()
{
    return g_links->opened;
}

void Links::ResetForTests()
{
    g_links.ResetNow();
}

}
