/*
 * Writes and reads timer graphs as files named by key, turning failures into log entries and an
 * empty or false result. The Save and Load templates in the header convert objects to and from
 * NrbfTimerArray, while SaveGraph and LoadGraph encode or decode through Nrbf and do the file
 * work. Both layers report through the same two methods, so messages read alike whichever step
 * failed.
 */
#include "foundation/saves/BinaryLegacy.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/storage/Files.h"
#include "foundation/saves/SaveFiles.h"

namespace snowsling
{

bool BinaryLegacy::SaveGraph(const NrbfTimerArray& graph, std::string_view key)
{
    const std::optional<std::filesystem::path> file = SaveFiles::PathFor(key, SAVE_EXTENSION);
    if (!file)
        return false;
    // Encoding comes before any folder or file work, so a graph that cannot be stored leaves the
    // disk as it was.
    std::vector<std::uint8_t> bytes;
    try
    {
        bytes = Nrbf::WriteTimers(graph);
    }
    catch (const NrbfError& e)
    {
        ReportSaveFailure(e.what());
        return false;
    }
    if (engine::FileStatus folder = SaveFiles::EnsureFolder(); !folder)
    {
        ReportSaveFailure(folder.error);
        return false;
    }
    if (engine::FileStatus written = engine::Files::WriteBytes(*file, bytes); !written)
    {
        ReportSaveFailure(written.error);
        return false;
    }
    return true;
}

std::optional<NrbfTimerArray> BinaryLegacy::LoadGraph(std::string_view key)
{
    const std::optional<std::filesystem::path> file = SaveFiles::PathFor(key, SAVE_EXTENSION);
    if (!file)
        return std::nullopt;
    engine::FileResult<std::vector<std::uint8_t>> read = engine::Files::ReadBytes(*file);
    // An absent file and an undecodable one both end in a warning and nullopt, so the caller
    // cannot tell them apart from the result.
    if (!read)
    {
        ReportLoadFailure(read.error);
        return std::nullopt;
    }
    try
    {
        return Nrbf::ReadTimers(read.value);
    }
    catch (const NrbfError& e)
    {
        ReportLoadFailure(e.what());
        return std::nullopt;
    }
}

bool BinaryLegacy::IsSaveExists(std::string_view key)
{
    const std::optional<std::filesystem::path> file = SaveFiles::PathFor(key, SAVE_EXTENSION);
    // A refused key gives the same answer as a missing file.
    return file && engine::Files::Exists(*file);
}

void BinaryLegacy::Delete(std::string_view key)
{
    const std::optional<std::filesystem::path> file = SaveFiles::PathFor(key, SAVE_EXTENSION);
    if (!file)
        return;
    // Nothing is returned, so a caller that must know whether the file is gone has to ask
    // IsSaveExists afterwards.
    if (engine::FileStatus deleted = engine::Files::Delete(*file); !deleted)
        engine::Debug::LogError("Delete failed. Error: " + deleted.error);
}

void BinaryLegacy::ReportSaveFailure(std::string_view reason)
{
    // The explicit std::string is needed because a literal and a string_view cannot be joined with
    // +.
    engine::Debug::LogError("Save failed. Error: " + std::string(reason));
}

void BinaryLegacy::ReportLoadFailure(std::string_view reason)
{
    engine::Debug::LogWarning("Load failed. Error: " + std::string(reason));
}

}
