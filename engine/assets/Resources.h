#pragma once

#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/JsonReader.h"
#include "engine/assets/TextAsset.h"
#include "engine/async/Async.h"
#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"

namespace engine
{

/// One asset of a folder, as Resources::LoadAll yields it.
template <class T>
struct NamedAsset
{
    /// The file name without its extension ("3_Penguin" for "Shop/Skins/3_Penguin.json").
    std::string name;
    std::shared_ptr<T> asset;
};

namespace detail
{

std::shared_ptr<void> FindCachedAsset(std::type_index type, const std::string& key);
void StoreCachedAsset(std::type_index type, const std::string& key, std::shared_ptr<void> asset);
/// The parsed top-level object of `<root>/<key>.json`, or nullopt with the error logged (a
/// missing file only when reportMissing).
std::optional<nlohmann::json> ReadAssetDocument(const std::string& key, bool reportMissing);
/// Guards against assets that refer to each other in a circle; logs when it refuses.
class AssetLoadScope
{
public:
    AssetLoadScope(std::type_index type, const std::string& key);
    ~AssetLoadScope();
    AssetLoadScope(const AssetLoadScope&) = delete;
    AssetLoadScope& operator=(const AssetLoadScope&) = delete;
    bool entered() const { return _entered; }

private:
    std::type_index _type;
    std::string _key;
    bool _entered = false;
};
void ReportAssetReaderFailure(const std::string& key, const std::exception& error);
/// The resource paths of the .json files directly inside `folder` (without the extension),
/// sorted by file name; nullopt when the folder is rejected or missing (logged).
std::optional<std::vector<std::string>> ListAssetFolder(std::string_view folder);

}

/// The game's shipped resources: configuration assets read from JSON and text assets, each
/// loaded on first use and then shared for the rest of the process.
///
/// Paths are relative to the resources root and use '/' ("Enemies/Goblin"). A path that is
/// absolute or has a ".." component is rejected with an error, so data can never name a file
/// outside the root. Everything here runs on the game thread.
///
/// A failed load (missing file, malformed JSON, rejected path) logs one error naming the path
/// and the cause and returns nullptr; nothing is cached for it, so a later call tries again.
/// ResetAllStatics drops every cached asset and the root set by SetRoot; handles already given
/// out stay valid but are no longer the shared ones.
struct Resources
{
    /// The one shared T read from `<root>/<path>.json` (nullptr on failure, see above). Each
    /// (T, path) pair is read once: asking again returns the same instance, whose state the
    /// caller may change for everyone. The asset is default-constructed, then filled through
    /// AssetTraits<T>; fields missing from the file keep their defaults.
    template <ReadableAsset T>
    static std::shared_ptr<T> Load(std::string_view path)
    {
        return Fetch<T>(path, true);
    }

    /// As Load, but a missing file returns nullptr without logging (for optional assets whose
    /// caller reports the absence in its own words). A malformed file is still an error.
    template <ReadableAsset T>
    static std::shared_ptr<T> TryLoad(std::string_view path)
    {
        return Fetch<T>(path, false);
    }

    /// Load in a later frame, as a task: the task never completes inside the call; it reads the
    /// asset (or finds it cached) in the Async stage of the next frame and completes there with
    /// the very instance Load returns, so a synchronous and an asynchronous load of one (T, path)
    /// share it. A failure completes the task with nullptr and the error Load logs (the task
    /// does not fault). A cancelled `token` ends the task Cancelled before it reads anything.
    template <ReadableAsset T>
    static Task<std::shared_ptr<T>> LoadAsync(std::string path, CancellationToken token = {})
    {
        co_await Async::NextFrame(std::move(token));
        co_return Load<T>(path);
    }

    /// Every T in the .json files directly inside `folder` (subfolders are not searched),
    /// ordered by file name (byte order), each the shared instance Load would return. Files
    /// that fail to load are logged and left out; a missing folder logs an error and yields none.
    /// An empty `folder` means the root itself.
    template <ReadableAsset T>
    static std::vector<NamedAsset<T>> LoadAll(std::string_view folder)
    {
        std::vector<NamedAsset<T>> result;
        std::optional<std::vector<std::string>> keys = detail::ListAssetFolder(folder);
        if (!keys)
            return result;
        for (const std::string& key : *keys)
            if (auto asset = Load<T>(key))
                result.push_back({key.substr(key.rfind('/') + 1), std::move(asset)});
        return result;
    }

    /// The shared text asset at `path`: the file `<root>/<path>` when it exists, else the first of
    /// `<path>.txt`, `.json`, `.csv`, `.tsv`, `.bytes` that does. nullptr (logged) when none does.
    static std::shared_ptr<const TextAsset> LoadText(std::string_view path);
    /// LoadText in a later frame, as a task, in the manner of LoadAsync (nullptr, logged, when
    /// no file matches).
    static Task<std::shared_ptr<const TextAsset>> LoadTextAsync(std::string path,
                                                                CancellationToken token = {});

    /// Overrides the root (tests, the --resources option) and drops every cached asset.
    static void SetRoot(std::filesystem::path root);
    /// The root: the one given to SetRoot, else the folder in the product identity's resources
    /// variable, else its default resources folder (see Application::SetProductIdentity).
    static std::filesystem::path root();

    /// The canonical form of a resource path ("a//./b" -> "a/b", '\\' read as '/'), or nullopt
    /// with an error logged when it is empty, absolute or climbs out with "..".
    static std::optional<std::string> NormalizePath(std::string_view path);

    static void ResetForTests();

private:
    template <class T>
    static std::shared_ptr<T> Fetch(std::string_view path, bool reportMissing)
    {
        std::optional<std::string> key = NormalizePath(path);
        if (!key)
            return nullptr;
        const std::type_index type(typeid(T));
        if (auto cached = detail::FindCachedAsset(type, *key))
            return std::static_pointer_cast<T>(cached);
        std::optional<nlohmann::json> document = detail::ReadAssetDocument(*key, reportMissing);
        if (!document)
            return nullptr;
        detail::AssetLoadScope scope(type, *key);
        if (!scope.entered())
            return nullptr;
        auto asset = std::make_shared<T>();
        try
        {
            AssetTraits<T>::Read(JsonReader(*document, *key), *asset);
        }
        catch (const std::exception& error)
        {
            detail::ReportAssetReaderFailure(*key, error);
            return nullptr;
        }
        detail::StoreCachedAsset(type, *key, asset);
        return asset;
    }
};

/// A field naming another asset by its resource path ("Currencies/Coins") holds that shared asset.
template <ReadableAsset U>
struct JsonValue<std::shared_ptr<U>>
{
    static bool Read(const JsonReader& at, std::shared_ptr<U>& value)
    {
        if (!at.json().is_string())
            return at.WrongType("a resource path");
        auto asset = Resources::Load<U>(at.json().get_ref<const std::string&>());
        if (!asset)
        {
            at.Warn("the asset it names did not load");
            return false;
        }
        value = std::move(asset);
        return true;
    }
};

/// A field naming a text asset by its resource path.
template <>
struct JsonValue<std::shared_ptr<const TextAsset>>
{
    static bool Read(const JsonReader& at, std::shared_ptr<const TextAsset>& value);
};

}
