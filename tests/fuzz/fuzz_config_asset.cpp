// The configuration-asset reader (Resources with JsonReader and every JsonValue form), with the
// input as the file "Fuzz.json" of the resources root, loaded as a struct holding every value form
// and as the database's own assets (which may name "Fuzz" again, in a circle). Properties:
// nothing escapes a load; an asset loads exactly when the file is a JSON object (comments allowed),
// and a second load gives the same instance.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/storage/Files.h"
#include "foundation/database/DataSetAssets.h"
#include "foundation/database/DataSetConfig.h"
#include "foundation/database/DatabaseConfig.h"
#include "foundation/database/OverrideInfo.h"
#include "foundation/database/SelectableInfo.h"
#include "tests/fuzz/support/FuzzSession.h"

namespace fuzz_assets
{

enum class Mode : std::uint8_t
{
    Off,
    On
};

struct Child
{
    int count = 1;
    std::string name;
    std::vector<float> weights;
};

void ReadAsset(const engine::JsonReader& reader, Child& child)
{
    reader.Read("count", child.count);
    reader.Read("name", child.name);
    reader.Read("weights", child.weights);
}

/// One field of every value form the reader knows.
struct Everything
{
    bool flag = false;
    std::int8_t tiny = 0;
    std::uint8_t byte = 0;
    std::int16_t shortNumber = 0;
    std::uint16_t port = 0;
    int number = 0;
    unsigned count = 0;
    std::int64_t big = 0;
    std::uint64_t huge = 0;
    float ratio = 0.0f;
    double precise = 0.0;
    std::string text;
    Mode mode = Mode::Off;
    engine::Vector2 size;
    engine::Vector3 position;
    engine::Vector4 tint;
    engine::Quaternion rotation;
    engine::Color color;
    engine::Keyframe key;
    engine::AnimationCurve curve;
    nlohmann::json raw;
    std::vector<int> numbers;
    std::vector<Child> children;
    std::map<std::string, float> table;
    std::optional<int> maybe;
    std::optional<Child> maybeChild;
    Child child;
    std::shared_ptr<Everything> next;
    std::shared_ptr<const engine::TextAsset> notes;
};

void ReadAsset(const engine::JsonReader& reader, Everything& asset)
{
    reader.Read("flag", asset.flag);
    reader.Read("tiny", asset.tiny);
    reader.Read("byte", asset.byte);
    reader.Read("shortNumber", asset.shortNumber);
    reader.Read("port", asset.port);
    reader.Read("number", asset.number);
    reader.Read("count", asset.count);
    reader.Read("big", asset.big);
    reader.Read("huge", asset.huge);
    reader.Read("ratio", asset.ratio);
    reader.Read("precise", asset.precise);
    reader.Read("text", asset.text);
    reader.Read("mode", asset.mode);
    reader.Read("size", asset.size);
    reader.Read("position", asset.position);
    reader.Read("tint", asset.tint);
    reader.Read("rotation", asset.rotation);
    reader.Read("color", asset.color);
    reader.Read("key", asset.key);
    reader.Read("curve", asset.curve);
    reader.Read("raw", asset.raw);
    reader.Read("numbers", asset.numbers);
    reader.Read("children", asset.children);
    reader.Read("table", asset.table);
    reader.Read("maybe", asset.maybe);
    reader.Read("maybeChild", asset.maybeChild);
    reader.Read("child", asset.child);
    reader.Read("next", asset.next);
    reader.Read("notes", asset.notes);
}

}

namespace
{

/// Loads `path` as T twice; the asset must load exactly when the file holds an object.
template <class T>
void CheckLoad(bool isObject)
{
    const std::shared_ptr<T> first = engine::Resources::Load<T>("Fuzz");
    FUZZ_CHECK((first != nullptr) == isObject);
    FUZZ_CHECK(engine::Resources::Load<T>("Fuzz") == first);
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using snowsling::fuzz::FuzzSession;
    FuzzSession::BeginInput();
    const std::filesystem::path root = FuzzSession::dataFolder();
    engine::Resources::SetRoot(root);
    snowsling::DataSetAssets::SetRoot(root);
    FUZZ_CHECK(engine::Files::WriteBytes(root / "Fuzz.json", std::span(data, size)));
    // A text asset for "notes" and data-set tables to find.
    FUZZ_CHECK(engine::Files::WriteText(root / "Fuzz.txt", "id,value\nrow,1\n"));

    const nlohmann::json document = nlohmann::json::parse(data, data + size, nullptr, false, true);
    const bool isObject = !document.is_discarded() && document.is_object();
    CheckLoad<fuzz_assets::Everything>(isObject);
    CheckLoad<snowsling::DataSetConfig>(isObject);
    CheckLoad<snowsling::DatabaseConfig>(isObject);
    CheckLoad<snowsling::OverrideInfoFloat>(isObject);
    CheckLoad<snowsling::SelectableInfoInt>(isObject);
    return 0;
}
