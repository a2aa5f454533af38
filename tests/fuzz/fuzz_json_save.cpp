// JSON saves (JSONSave with identifiers through SerializableGuidConverter), read from a save file
// holding the input. Properties: a load never changes the file; a value that loads saves and
// loads back equal, and its saved text is what the writer makes of it. A number that does not fit
// its field fails the load (the default), like any other corrupt save.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/storage/Files.h"
#include "events/SerializableGuid.h"
#include "foundation/saves/JSONSave.h"
#include "foundation/saves/SaveFiles.h"
#include "foundation/saves/SaveJson.h"
#include "foundation/saves/SerializableGuidConverter.h"
#include "tests/fuzz/support/FuzzSession.h"

namespace
{

using snowsling::SerializableGuid;

/// The shapes the game's JSON saves use: texts, numbers, flags and identifiers, alone, optional and
/// in lists.
struct FuzzSave
{
    std::string level;
    std::vector<SerializableGuid> collected;
    std::optional<SerializableGuid> gift;
    SerializableGuid owner;
    int coins = 0;
    std::int64_t stamp = 0;
    bool claimed = false;

    friend bool operator==(const FuzzSave&, const FuzzSave&) = default;
};

void to_json(snowsling::SaveJson& json, const FuzzSave& save)
{
    json = {{"level", save.level},    {"collected", save.collected}, {"gift", save.gift},
            {"owner", save.owner},    {"coins", save.coins},         {"stamp", save.stamp},
            {"claimed", save.claimed}};
}

void from_json(const snowsling::SaveJson& json, FuzzSave& save)
{
    json.at("level").get_to(save.level);
    json.at("collected").get_to(save.collected);
    json.at("gift").get_to(save.gift);
    json.at("owner").get_to(save.owner);
    json.at("coins").get_to(save.coins);
    json.at("stamp").get_to(save.stamp);
    json.at("claimed").get_to(save.claimed);
}

std::vector<std::uint8_t> ReadAll(const std::filesystem::path& file)
{
    const auto read = engine::Files::ReadBytes(file);
    FUZZ_CHECK(read);
    return read.value;
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using snowsling::JSONSave;
    snowsling::fuzz::FuzzSession::BeginInput();
    const std::span<const std::uint8_t> input(data, size);
    constexpr std::string_view kKey = "fuzz_save";
    FUZZ_CHECK(snowsling::SaveFiles::EnsureFolder());
    const auto path = snowsling::SaveFiles::PathFor(kKey, JSONSave::SAVE_EXTENSION);
    FUZZ_CHECK(path && engine::Files::WriteBytes(*path, input));

    const FuzzSave loaded = JSONSave::Load<FuzzSave>(kKey);
    const std::vector<std::uint8_t> kept = ReadAll(*path);
    FUZZ_CHECK(std::ranges::equal(kept, input));

    JSONSave::Save(loaded, kKey);
    const std::vector<std::uint8_t> saved = ReadAll(*path);
    FUZZ_CHECK(std::string(saved.begin(), saved.end()) == snowsling::SaveJson(loaded).dump());
    FUZZ_CHECK(JSONSave::Load<FuzzSave>(kKey) == loaded);
    return 0;
}
