#pragma once

#include <concepts>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/saves/SaveJson.h"

namespace snowsling
{

/// Objects as JSON text in "<saves folder>/<key>.dat", converted through the type's ADL
/// `to_json(SaveJson&, const T&)` / `from_json(const SaveJson&, T&)`. It shares the folder and the
/// extension with BinaryLegacy, so one key must not be used by both.
///
/// Nothing is thrown: a failed save logs the error "Save failed: <reason>" (the previous file stays
/// whole: the text goes to a temporary file that is renamed over it), a failed load logs the
/// warning "Load failed: <reason>" and gives a default-constructed T. A number that does not fit
/// its field (outside its range, a fraction for a whole number) fails the load like any other
/// corrupt save (see SaveJson). Game thread only.
struct JSONSave
{
    static constexpr std::string_view SAVE_EXTENSION = ".dat";

    template <class T>
    static void Save(const T& obj, std::string_view key)
    {
        std::string text;
        try
        {
            text = SaveJson(obj).dump();
        }
        catch (const std::exception& e)
        {
            ReportSaveFailure(e.what());
            return;
        }
        WriteText(text, key);
    }

    /// A default-constructed T when the file does not exist or cannot be read or converted.
    template <std::default_initializable T>
    static T Load(std::string_view key)
    {
        std::optional<std::string> text = ReadText(key);
        if (!text)
            return T{};
        try
        {
            return SaveJson::parse(*text).template get<T>();
        }
        catch (const std::exception& e)
        {
            ReportLoadFailure(e.what());
            return T{};
        }
    }

    static bool IsSaveExists(std::string_view key);
    /// Deletes the file when it exists; a failure is logged as "Delete failed: <reason>".
    static void Delete(std::string_view key);

private:
    static void WriteText(std::string_view text, std::string_view key);
    /// nullopt when the file does not exist, the key is refused or the read failed (logged).
    static std::optional<std::string> ReadText(std::string_view key);
    static void ReportSaveFailure(std::string_view reason);
    static void ReportLoadFailure(std::string_view reason);
};

}
