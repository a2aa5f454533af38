/*
 * Builds the paths of save files: PathFor runs the key through IsValidKey before joining it to
 * Folder, and EnsureFolder is the separate step that touches the disk.
 */
#include "foundation/saves/SaveFiles.h"

#include <string>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"

namespace snowsling
{

std::filesystem::path SaveFiles::Folder()
{
    return engine::Application::persistentDataPath() / "saves";
}

engine::FileStatus SaveFiles::EnsureFolder()
{
    return engine::Files::CreateFolders(Folder());
}

bool SaveFiles::IsValidKey(std::string_view key)
{
    // The explicit length keeps the NUL in the search set; built without it, the view would end
    // after the backslash.
    if (key.empty() || key.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos ||
        key.find("..") != std::string_view::npos)
        return false;
    return !std::filesystem::path(key).is_absolute();
}

std::optional<std::filesystem::path> SaveFiles::PathFor(std::string_view key, std::string_view extension)
{
    if (!IsValidKey(key))
    {
        engine::Debug::LogError("Save key refused: \"" + std::string(key) + "\" does not name a file in " +
                                Folder().string());
        return std::nullopt;
    }
    // Appended as text because replace_extension would cut a dotted key: "slot.1" must give
    // "slot.1.bin", not "slot.bin".
    std::string name(key);
    name += extension;
    return Folder() / name;
}

}
