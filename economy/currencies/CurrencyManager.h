#pragma once

#include <memory>
#include <string_view>
#include <vector>

namespace snowsling
{

class Currency;

/// The currencies by identifier: every asset in the resource folder "Currencies", each loaded
/// as the class its "class" field names ("Currency", the default, or "RestorableCurrency"), and
/// named after its file ("Coins"). Loaded on the first lookup; Init builds it anew.
///
/// A file whose class is unknown loads as a plain Currency, with an error; a second file with an
/// identifier already taken is left out, with an error; a file without an identifier is left
/// out, with an error. Process-wide (reset with every static); game thread only.
struct CurrencyManager
{
    static constexpr std::string_view FOLDER = "Currencies";

    /// The currency of `id`, loading the registry on first use; false (currency reset) when
    /// there is none.
    static bool TryGet(std::string_view id, std::shared_ptr<Currency>& currency);
    /// The currency whose asset lies at the resource path `path` ("Currencies/Tickets"), or null.
    static std::shared_ptr<Currency> AtPath(std::string_view path);
    /// Builds the registry anew from the folder.
    static void Init();
    /// Every registered currency, in file-name order.
    static std::vector<std::shared_ptr<Currency>> All();
};

}
