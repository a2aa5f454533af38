/*
 * Does the file and logging half of JSON saves, so that the templates in the header only convert
 * between objects and text. Each operation first turns the key into a path through SaveFiles, and
 * without a path it stops before touching any file. Failures end up in the log, not with the
 * caller.
 */
#include "foundation/saves/JSONSave.h"

#include "engine/core/Debug.h"
#include "engine/storage/Files.h"
#include "foundation/saves/SaveFiles.h"

namespace snowsling
{

void JSONSave::ReportSaveFailure(std::string_view reason)
{
    engine::Debug::LogError("Save failed: " + std::string(reason));
}

void JSONSave::ReportLoadFailure(std::string_view reason)
{
    engine::Debug::LogWarning("Load failed: " + std::string(reason));
}

void JSONSave::WriteText(std::string_view text, std::string_view key)
{
    const std::optional<std::filesystem::path> file = SaveFiles::PathFor(key, SAVE_EXTENSION);
    if (!file)
        return;
    // The folder has to be there before the file is written; if it cannot be made, that reason is
    // logged and no write is tried.
    if (engine::FileStatus folder = SaveFiles::EnsureFolder(); !folder)
    {
        ReportSaveFailure(folder.error);
        return;
    }
    if (engine::FileStatus written = engine::Files::WriteText(*file, text); !written)
        ReportSaveFailure(written.error);
}

std::optional<std::string> JSONSave::ReadText(std::string_view key)
{
    const std::optional<std::filesystem::path> file = SaveFiles::PathFor(key, SAVE_EXTENSION);
    if (!file)
        return std::nullopt;
    engine::FileResult<std::string> read = engine::Files::ReadText(*file);
    // Tested before the general failure, so a save that was never made gives nullopt without a
    // warning.
    if (read.notFound)
        return std::nullopt;
    if (!read)
    {
        ReportLoadFailure(read.error);
        return std::nullopt;
    }
    return std::move(read.value);
}

bool JSONSave::IsSaveExists(std::string_view key)
{
    const std::optional<std::filesystem::path> file = SaveFiles::PathFor(key, SAVE_EXTENSION);
    return file && engine::Files::Exists(*file);
}

void JSONSave::Delete(std::string_view key)
{
    const std::optional<std::filesystem::path> file = SaveFiles::PathFor(key, SAVE_EXTENSION);
    if (!file)
        return;
    if (engine::FileStatus deleted = engine::Files::Delete(*file); !deleted)
        engine::Debug::LogError("Delete failed: " + deleted.error);
}

}
