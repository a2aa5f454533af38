#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "engine/storage/Files.h"

namespace snowsling
{

/// A save file could not be read, written or deleted (the reason is in what()). Thrown by the
/// stores that leave failures to their callers.
class SaveFileError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// Where the save files live and how a key becomes a file name. Shared by every save format so
/// they all keep to one folder and one key rule.
struct SaveFiles
{
    /// `<persistent data path>/saves`. Not created here; see EnsureFolder.
    static std::filesystem::path Folder();

    /// Makes the saves folder (and its parents) if missing. Does not log: the caller words the
    /// failure.
    static engine::FileStatus EnsureFolder();

    /// Whether `key` names a file directly inside the folder: not empty, not absolute, and free of
    /// '/', '\\', ".." and NUL. Keys come from code, but the folder stays closed all the same.
    static bool IsValidKey(std::string_view key);

    /// `Folder() / (key + extension)`, the extension given with its dot (".bin"). A key that
    /// IsValidKey refuses gives nullopt and logs an error naming the key.
    static std::optional<std::filesystem::path> PathFor(std::string_view key, std::string_view extension);
};

}
