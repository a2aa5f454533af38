/*
 * Stores self-serialising objects in files named by key. Each operation first asks SaveFiles for a
 * path and ends early when there is none; later file errors in saving, reading and deleting are
 * thrown. The Load template in the header builds on ReadFile.
 */
#include "foundation/saves/Binary.h"

#include "engine/storage/Files.h"
#include "foundation/saves/SaveFiles.h"

namespace snowsling
{

void Binary::Save(const IBinarySerializable& obj, std::string_view key)
{
    const std::optional<std::filesystem::path> file = SaveFiles::PathFor(key, SAVE_EXTENSION);
    if (!file)
        return;
    if (engine::FileStatus folder = SaveFiles::EnsureFolder(); !folder)
        throw SaveFileError(folder.error);
    BinaryWriter writer;
    // The object is serialised completely in memory first, so an exception from Serialize leaves
    // before the save file is touched.
    obj.Serialize(writer);
    if (engine::FileStatus written = engine::Files::WriteBytes(*file, writer.Bytes()); !written)
        throw SaveFileError(written.error);
}

std::optional<std::vector<std::uint8_t>> Binary::ReadFile(std::string_view key)
{
    const std::optional<std::filesystem::path> file = SaveFiles::PathFor(key, SAVE_EXTENSION);
    if (!file)
        return std::nullopt;
    engine::FileResult<std::vector<std::uint8_t>> read = engine::Files::ReadBytes(*file);
    // A missing file also counts as a failed read, so this test must come first, or an absent save
    // would throw.
    if (read.notFound)
        return std::nullopt;
    if (!read)
        throw SaveFileError(read.error);
    // The value is a member of a local object, so without std::move it would be copied.
    return std::move(read.value);
}

bool Binary::IsSaveExists(std::string_view key)
{
    const std::optional<std::filesystem::path> file = SaveFiles::PathFor(key, SAVE_EXTENSION);
    return file && engine::Files::Exists(*file);
}

void Binary::Delete(std::string_view key)
{
    const std::optional<std::filesystem::path> file = SaveFiles::PathFor(key, SAVE_EXTENSION);
    if (!file)
        return;
    if (engine::FileStatus deleted = engine::Files::Delete(*file); !deleted)
        throw SaveFileError(deleted.error);
}

}
