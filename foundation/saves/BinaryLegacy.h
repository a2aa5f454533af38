#pragma once

#include <optional>
#include <string_view>
#include <utility>

#include "foundation/saves/Nrbf.h"

namespace snowsling
{

/// How a type travels through BinaryLegacy: specialise with
///     static NrbfTimerArray ToNrbf(const T&);
///     static T FromNrbf(NrbfTimerArray);
/// Either may throw NrbfError for a graph that does not fit, which is then reported as a
/// save or load failure. Only the timer list needs it (see Timer.h).
template <class T>
struct BinaryLegacyTraits;

/// Whole objects as MS-NRBF streams (see Nrbf) in "<saves folder>/<key>.dat". Shares the folder and
/// the extension with JSONSave, so one key must not be used by both.
///
/// Nothing is thrown. A failed save (a value that cannot be stored, the folder or the file
/// cannot be written) logs the error "Save failed. Error: <reason>" and returns false; the
/// previous file stays whole, since the bytes go to a temporary file that is renamed over it. A
/// failed load (a missing or unreadable file, a stream of another shape) logs the warning
/// "Load failed. Error: <reason>" and returns no object. A refused key is logged by SaveFiles.
/// Game thread only.
struct BinaryLegacy
{
    static constexpr std::string_view SAVE_EXTENSION = ".dat";

    template <class T>
    static bool Save(const T& obj, std::string_view key)
    {
        NrbfTimerArray graph;
        try
        {
            graph = BinaryLegacyTraits<T>::ToNrbf(obj);
        }
        catch (const NrbfError& e)
        {
            ReportSaveFailure(e.what());
            return false;
        }
        return SaveGraph(graph, key);
    }

    /// The caller checks IsSaveExists first: a missing file is a failed load.
    template <class T>
    static std::optional<T> Load(std::string_view key)
    {
        std::optional<NrbfTimerArray> graph = LoadGraph(key);
        if (!graph)
            return std::nullopt;
        try
        {
            return BinaryLegacyTraits<T>::FromNrbf(std::move(*graph));
        }
        catch (const NrbfError& e)
        {
            ReportLoadFailure(e.what());
            return std::nullopt;
        }
    }

    static bool IsSaveExists(std::string_view key);
    /// Deletes the file when it exists; a failure is logged as "Delete failed. Error: <reason>".
    static void Delete(std::string_view key);

    /// The untyped forms behind Save and Load, with the same failure rules.
    static bool SaveGraph(const NrbfTimerArray& graph, std::string_view key);
    static std::optional<NrbfTimerArray> LoadGraph(std::string_view key);

private:
    static void ReportSaveFailure(std::string_view reason);
    static void ReportLoadFailure(std::string_view reason);
};

}
