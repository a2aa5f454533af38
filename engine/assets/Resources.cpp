/*
 * Finds, reads and caches assets under one root folder. A requested path is first normalized into
 * a key; the key is looked up in a cache held in the shared state, and on a miss the file is read
 * from the root and a successful result stored. LoadText does all of this for text assets, while
 * JSON assets go through the Fetch template in the header, which calls the detail functions here
 * in order: find, read the document, enter a load scope, fill, store.
 */
#include "engine/assets/Resources.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <system_error>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Statics.h"
#include "engine/core/text/Format.h"

namespace engine
{

namespace
{

using AssetKey = std::pair<std::type_index, std::string>;

struct ResourceState
{
    std::optional<std::filesystem::path> root;
    // The type is part of the key, so one file read as two types gives two entries, and the cast
    // back from void in Fetch matches the type stored.
    std::map<AssetKey, std::shared_ptr<void>> assets;
    std::map<std::string, std::shared_ptr<const TextAsset>, std::less<>> texts;
    // Assets whose fields are being filled right now, outermost first. An asset enters the cache
    // after that, so a circular reference can't be detected there.
    std::vector<AssetKey> loading;
};

ProcessState<ResourceState> g_resources;

ResourceState& State()
{
    return *g_resources;
}

/// The whole file, or nullopt when it cannot be read (the reason in `error`).
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, std::string& error)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
    {
        error = "cannot open the file";
        return std::nullopt;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
    {
        error = "reading the file failed";
        return std::nullopt;
    }
    return text;
}

// The error_code overload doesn't throw; a path whose status can't be read counts as no file.
bool IsFile(const std::filesystem::path& file)
{
    std::error_code ignored;
    return std::filesystem::is_regular_file(file, ignored);
}

}

// Splits at either slash and rejoins the parts with '/', so different spellings of one path share
// a cache key.
std::optional<std::string> Resources::NormalizePath(std::string_view path)
{
    auto reject = [&](std::string_view why) -> std::optional<std::string> {
        Debug::LogError("Resources: rejected the path " + Quoted(path) + ": " + std::string(why));
        return std::nullopt;
    };
    if (path.find('\0') != std::string_view::npos)
        return reject("it contains a NUL character");
    // Joining an absolute path onto the root with operator/ would discard the root.
    if (!path.empty() && (path.front() == '/' || path.front() == '\\'))
        return reject("resource paths are relative to the resources folder");
    // Catches drive prefixes such as "C:", and with them a plain name whose second character is a
    // colon.
    if (path.size() >= 2 && path[1] == ':')
        return reject("resource paths are relative to the resources folder");
    std::string result;
    std::size_t start = 0;
    // The bound is inclusive, so start may equal the size, where substr gives an empty part: "a/"
    // splits into "a" and "", and the latter is dropped below.
    while (start <= path.size())
    {
        std::size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos)
            end = path.size();
        std::string_view part = path.substr(start, end - start);
        // Whole components are compared, so "a..b" passes, while "a/../b" is refused even though
        // it would stay inside the root.
        if (part == "..")
            return reject("\"..\" would leave the resources folder");
        if (!part.empty() && part != ".")
        {
            if (!result.empty())
                result += '/';
            result += part;
        }
        start = end + 1;
    }
    if (result.empty())
        return reject("it names no file");
    return result;
}

std::filesystem::path Resources::root()
{
    const ResourceState& state = State();
    if (state.root)
        return *state.root;
    const ProductIdentity& identity = Application::productIdentity();
    // The result isn't stored, so without SetRoot each call consults the variable again.
    if (std::optional<std::string> fromEnvironment =
            Application::EnvironmentValue(identity.resourcesDirVariable))
        return std::filesystem::path(*fromEnvironment);
    return identity.defaultResourcesDir;
}

void Resources::SetRoot(std::filesystem::path root)
{
    ResourceState& state = State();
    state.root = std::move(root);
    // Keys don't include the root, so an entry kept from the old folder would be returned for the
    // new one.
    state.assets.clear();
    state.texts.clear();
}

void Resources::ResetForTests()
{
    g_resources.ResetNow();
}

std::shared_ptr<const TextAsset> Resources::LoadText(std::string_view path)
{
    std::optional<std::string> key = NormalizePath(path);
    if (!key)
        return nullptr;
    ResourceState& state = State();
    if (auto it = state.texts.find(*key); it != state.texts.end())
        return it->second;

    // Tried in this order, the bare path first, so a file named "Levels" wins over "Levels.txt".
    static constexpr std::string_view extensions[] = {"", ".txt", ".json", ".csv", ".tsv", ".bytes"};
    const std::filesystem::path base = root() / *key;
    for (std::string_view extension : extensions)
    {
        std::filesystem::path file = base;
        // Appends to the name, so "a.b" becomes "a.b.json"; replace_extension would give "a.json".
        file += extension;
        if (!IsFile(file))
            continue;
        std::string error;
        std::optional<std::string> text = ReadWholeFile(file, error);
        // The first file that exists decides: a read failure ends the search instead of falling
        // through to the next extension.
        if (!text)
        {
            Debug::LogError("Resources: cannot read the text asset " + Quoted(*key) + " (" + file.string() +
                            "): " + error);
            return nullptr;
        }
        auto asset = std::make_shared<const TextAsset>(file.stem().string(), std::move(*text));
        // Stored under the path asked for, not the file found: "Levels" and "Levels.tsv" may read
        // one file yet give two assets.
        state.texts.emplace(*key, asset);
        return asset;
    }
    Debug::LogError("Resources: no text asset " + Quoted(*key) + " (looked for " + base.string() +
                    " with no extension, .txt, .json, .csv, .tsv and .bytes)");
    return nullptr;
}

// The path is taken by value so that the coroutine owns it across the suspension.
Task<std::shared_ptr<const TextAsset>> Resources::LoadTextAsync(std::string path, CancellationToken token)
{
    co_await Async::NextFrame(std::move(token));
    co_return LoadText(path);
}

bool JsonValue<std::shared_ptr<const TextAsset>>::Read(const JsonReader& at,
                                                       std::shared_ptr<const TextAsset>& value)
{
    if (!at.json().is_string())
        return at.WrongType("a resource path");
    auto asset = Resources::LoadText(at.json().get_ref<const std::string&>());
    // LoadText has already logged the cause; the warning ties it to the field being read. `value`
    // keeps what it held before.
    if (!asset)
    {
        at.Warn("the text asset it names did not load");
        return false;
    }
    value = std::move(asset);
    return true;
}

namespace detail
{

std::shared_ptr<void> FindCachedAsset(std::type_index type, const std::string& key)
{
    ResourceState& state = State();
    auto it = state.assets.find(AssetKey(type, key));
    return it != state.assets.end() ? it->second : nullptr;
}

void StoreCachedAsset(std::type_index type, const std::string& key, std::shared_ptr<void> asset)
{
    State().assets.insert_or_assign(AssetKey(type, key), std::move(asset));
}

std::optional<nlohmann::json> ReadAssetDocument(const std::string& key, bool reportMissing)
{
    std::filesystem::path file = Resources::root() / key;
    file += ".json";
    if (!IsFile(file))
    {
        if (reportMissing)
            Debug::LogError("Resources: no asset " + Quoted(key) + " (missing file " + file.string() + ")");
        return std::nullopt;
    }
    std::string error;
    std::optional<std::string> text = ReadWholeFile(file, error);
    if (!text)
    {
        Debug::LogError("Resources: cannot read the asset " + Quoted(key) + " (" + file.string() +
                        "): " + error);
        return std::nullopt;
    }
    nlohmann::json document;
    // The call enables exceptions, so bad input throws, and the catch turns that into a logged
    // nullopt.
    try
    {
        // Comments are allowed: the files are written and annotated by hand.
        document = nlohmann::json::parse(*text, nullptr, true, true);
    }
    catch (const nlohmann::json::exception& parseError)
    {
        Debug::LogError("Resources: malformed JSON in the asset " + Quoted(key) + " (" + file.string() +
                        "): " + parseError.what());
        return std::nullopt;
    }
    // Valid JSON may still be an array or a plain value, which has no named fields to read.
    if (!document.is_object())
    {
        Debug::LogError("Resources: the asset " + Quoted(key) + " (" + file.string() + ") holds " +
                        std::string(JsonReader::Describe(document)) + ", expected an object");
        return std::nullopt;
    }
    return document;
}

// Suppose A names B and B names A. Loading A enters A, then B; the inner request for A finds no
// cached copy, gets here a second time and is refused, so that inner Fetch returns nullptr.
AssetLoadScope::AssetLoadScope(std::type_index type, const std::string& key) : _type(type), _key(key)
{
    auto& loading = State().loading;
    if (std::find(loading.begin(), loading.end(), AssetKey(type, key)) != loading.end())
    {
        Debug::LogError("Resources: the asset " + Quoted(key) +
                        " refers back to itself through the assets it names");
        return;
    }
    loading.emplace_back(type, key);
    _entered = true;
}

AssetLoadScope::~AssetLoadScope()
{
    // A refused scope must leave the list alone, since the matching entry belongs to the outer
    // load still in progress.
    if (!_entered)
        return;
    auto& loading = State().loading;
    auto it = std::find(loading.begin(), loading.end(), AssetKey(_type, _key));
    if (it != loading.end())
        loading.erase(it);
}

// Called from Fetch when filling an asset throws; the partly filled asset is dropped before it
// reaches the cache.
void ReportAssetReaderFailure(const std::string& key, const std::exception& error)
{
    Debug::LogError("Resources: cannot read the asset " + Quoted(key) + ": " + error.what());
}

std::optional<std::vector<std::string>> ListAssetFolder(std::string_view folder)
{
    std::string prefix;
    // NormalizePath rejects an empty path, so the root folder is handled here by leaving the
    // prefix empty.
    if (!folder.empty())
    {
        std::optional<std::string> key = Resources::NormalizePath(folder);
        if (!key)
            return std::nullopt;
        prefix = *key + "/";
    }
    const std::filesystem::path directory = Resources::root() / prefix;
    std::error_code error;
    std::filesystem::directory_iterator it(directory, error);
    if (error)
    {
        Debug::LogError("Resources: cannot list the folder " + Quoted(folder) + " (" + directory.string() +
                        "): " + error.message());
        return std::nullopt;
    }
    std::vector<std::string> names;
    for (; it != std::filesystem::directory_iterator(); it.increment(error))
    {
        const std::filesystem::path& file = it->path();
        if (file.extension() != ".json" || !IsFile(file))
            continue;
        std::string stem = file.stem().string();
        // A file named "...json" has the stem "..", which NormalizePath would reject once the key
        // is loaded.
        if (stem.empty() || stem == "." || stem == "..")
            continue;
        names.push_back(std::move(stem));
    }
    // Directory iteration order is unspecified. Sorting goes by bytes, so "10_a" comes before
    // "2_a".
    std::sort(names.begin(), names.end());
    // Turns each stem into a full key, "3_Penguin" into "Shop/Skins/3_Penguin", ready for Load.
    for (std::string& name : names)
        name.insert(0, prefix);
    return names;
}

}

}
