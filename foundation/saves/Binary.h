#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "foundation/saves/IBinarySerializable.h"

namespace snowsling
{

/// Objects that write their own fields (IBinarySerializable) to "<saves folder>/<key>.bin".
///
/// Failures reach the caller: file errors throw SaveFileError, the object's own Serialize and
/// Deserialize errors (the reader's EndOfStreamError, ...) pass through. A key that would leave
/// the saves folder is refused with an error logged: Save writes nothing, Load returns no object.
/// Each save replaces the file whole (written to a temporary file, then renamed over it), so a failed
/// save leaves the previous file as it was. Game thread only.
struct Binary
{
    static constexpr std::string_view SAVE_EXTENSION = ".bin";

    /// Creates the saves folder when missing, then writes what `obj.Serialize` produces.
    static void Save(const IBinarySerializable& obj, std::string_view key);

    /// Null when the file does not exist; otherwise a new T that read itself from the file.
    template <class T>
    requires std::derived_from<T, IBinarySerializable> && std::default_initializable<T>
    static std::unique_ptr<T> Load(std::string_view key)
    {
        std::optional<std::vector<std::uint8_t>> bytes = ReadFile(key);
        if (!bytes)
            return nullptr;
        auto result = std::make_unique<T>();
        BinaryReader reader(*bytes);
        static_cast<IBinarySerializable&>(*result).Deserialize(reader);
        return result;
    }

    static bool IsSaveExists(std::string_view key);
    /// Deletes the file when it exists; a missing file is no failure.
    static void Delete(std::string_view key);

private:
    /// The file's bytes; nullopt when it does not exist or the key is refused.
    static std::optional<std::vector<std::uint8_t>> ReadFile(std::string_view key);
};

}
