#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine
{

/// Opening links outside the game. Nothing is ever launched: every link is recorded for
/// tests and `sim`, and a desktop build may hand them on. Reset by ResetAllStatics.
struct Links
{
    /// An empty link is logged as a warning and ignored.
    static void OpenURL(std::string_view url);
    /// Opens "mailto:<address>?subject=<subject>&body=<body>", subject and body escaped
    /// with EscapeDataString.
    static void OpenMail(std::string_view address, std::string_view subject, std::string_view body);
    /// Percent-encodes every UTF-8 byte except the unreserved A-Z a-z 0-9 - _ . ~ ("%0A", "%20").
    static std::string EscapeDataString(std::string_view text);

    /// Every link opened, oldest first.
    static const std::vector<std::string>& openedUrls();

    static void ResetForTests();
};

}
