/*
 * Turns the configured data sets into typed tables and answers static lookups from them. The
 * registered controller waits in Update for the flag that the kit's remote-config event raises,
 * then InitializeDatabase swaps in downloaded tables, parses them, builds the typed views and lays
 * single remote values over their cells, before it notifies the listeners. Lookups go through the
 * process-wide instance, so without a live controller, or for an unknown cell, they give the
 * type's default.
 */
#include "foundation/database/DatabaseController.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <system_error>
#include <unordered_set>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Statics.h"
#include "engine/core/Transform.h"
#include "engine/core/text/Format.h"
#include "engine/storage/Files.h"
#include "foundation/database/InvariantParse.h"
#include "kit/YRBAnalytics.h"
#include "kit/YRBCore.h"

namespace snowsling
{

namespace
{

constexpr std::string_view kFileConfigPrefix = "fileConfig_";

// Shared by the static functions and whichever controller is registered. OnDestroy clears only
// `instance`, so both flags outlive a controller, and a later one can initialise at its first
// Update without another event.
struct DatabaseControllerState
{
    bool isRemoteConfigReady = false;
    bool isInitialized = false;
    engine::Ref<DatabaseController> instance;
    // Kept across resets (its handlers are cleared) so references to it stay valid.
    engine::Signal<> onInitialized;
};

// The reset goes field by field, because the signal has to stay the same object. A field added to
// the state needs its own line here.
engine::ProcessState<DatabaseControllerState> g_database{[](DatabaseControllerState& state) {
    state.isRemoteConfigReady = false;
    state.isInitialized = false;
    state.instance = {};
    state.onInitialized.Clear();
}};

// GetString and GetAllKeys return references, so their "nothing found" results need objects that
// outlive the call.
const std::string kNoText;
const std::vector<std::string> kNoKeys;

// Uses find at each level, so a lookup never adds an entry to the tables. A null result tells a
// missing cell from one that holds the default; the pointer is valid only until that cell's table
// is changed or cleared.
template <class T>
const T* FindCell(const StringMap<DataSetParsedData<T>>& table, std::string_view dataSetId,
                  std::string_view itemId, std::string_view propertyId)
{
    const auto dataSet = table.find(dataSetId);
    if (dataSet == table.end())
        return nullptr;
    const auto row = dataSet->second.parsedData.find(itemId);
    if (row == dataSet->second.parsedData.end())
        return nullptr;
    const auto cell = row->second.find(propertyId);
    return cell != row->second.end() ? &cell->second : nullptr;
}

/// The id to read: the given one, else the main data set's (empty when neither is set).
std::string_view ResolveDataSetId(const DatabaseController& database, std::string_view dataSetId)
{
    if (!dataSetId.empty())
        return dataSetId;
    return database.config() != nullptr ? std::string_view(database.config()->mainDataSetId)
                                        : std::string_view();
}

/// Remote configuration must not choose files outside the kit's download folder: the path
/// (relative ones are taken from that folder) is resolved, symbolic links and ".." included,
/// and must then lie strictly inside the resolved folder.
std::optional<std::filesystem::path> ResolveRemoteFile(const std::string& given)
{
    namespace fs = std::filesystem;
    std::error_code error;
    // weakly_canonical resolves the part of a path that exists and normalises the rest, so a file
    // that is not there still gets a path and is reported as missing when it is read.
    fs::path folder = fs::weakly_canonical(fs::absolute(kit::YRBCore::DownloadFolder(), error), error);
    if (error)
        return std::nullopt;
    // A folder path that ends in a separator has an empty last element. Left in, it would match no
    // element of the candidate, and files inside the folder would be refused.
    if (folder.filename().empty())
        folder = folder.parent_path();
    fs::path candidate(given);
    if (candidate.is_relative())
        candidate = kit::YRBCore::DownloadFolder() / candidate;
    candidate = fs::weakly_canonical(fs::absolute(candidate, error), error);
    if (error || given.empty())
        return std::nullopt;
    // Compares whole path elements, not characters: with the folder /data/dl, the file
    // /data/dl2/a.csv differs at "dl2" and is refused, though its text begins the same way. For
    // /data/dl/a.csv the folder is used up and "a.csv" remains, so it is accepted. A candidate
    // that is the folder itself leaves nothing over and is refused.
    const auto [inFolder, inCandidate] =
        std::mismatch(folder.begin(), folder.end(), candidate.begin(), candidate.end());
    if (inFolder != folder.end() || inCandidate == candidate.end())
        return std::nullopt;
    return candidate;
}

/// Whether the int, float or bool view takes the text as a value of its own (a finite float).
bool ConvertsToANumberOrFlag(std::string_view text)
{
    int integer = 0;
    float number = 0.0f;
    bool flag = false;
    // Any one view is enough. "NaN" converts for the float view but is not finite, so it does not
    // count as a number here.
    return InvariantParse::TryParse(text, integer) ||
           (InvariantParse::TryParse(text, number) && std::isfinite(number)) ||
           InvariantParse::TryParse(text, flag);
}

/// A remote value for a cell of numbers or flags that no typed view took: only its text is used.
void WarnUnconvertedRemoteValue(const std::string& key, const std::string& value)
{
    float number = 0.0f;
    // Separates text that parses to NaN or an infinity, such as "1e999", from text that is no
    // number, so the warning can give the right reason.
    const bool nonFinite = InvariantParse::TryParse(value, number) && !std::isfinite(number);
    engine::Debug::LogWarning("[Database] The remote value " + engine::Quoted(key) + " is " +
                              engine::Quoted(value) +
                              (nonFinite ? ", not a finite number" : ", which is no number or flag") +
                              "; the cell keeps its number and flag, only its text is replaced");
}

/// Whether any line after the header names a row (a line whose first cell is empty is skipped).
bool HasRows(const std::vector<std::string>& lines, char separator)
{
    // Skips the header, so `lines` must hold at least one line; the caller has already turned away
    // empty files. A line like ",5" has an empty first cell and names no row, while "sword,5"
    // does. Rows found here can still all be refused in parsing, which InitializeDatabase checks
    // afterwards.
    return std::any_of(lines.begin() + 1, lines.end(), [separator](const std::string& line) {
        return !line.empty() && line.front() != separator;
    });
}

}

engine::Signal<>& DatabaseController::OnInitialized()
{
    return g_database->onInitialized;
}

bool DatabaseController::IsInitialized()
{
    return g_database->isInitialized;
}

// Runs `apply` at once when the values are ready and returns an empty connection; otherwise
// `apply` waits for the notice. The handler holds `owner` by reference, so it must be disconnected
// by the time the owner is destroyed.
engine::Connection DatabaseController::WhenInitialized(const engine::Behaviour& owner,
                                                       std::function<void()> apply)
{
    if (IsInitialized())
    {
        apply();
        return {};
    }
    // Between Destroy and the end of the frame the owner is marked but still connected.
    return OnInitialized().Connect([&owner, apply = std::move(apply)] {
        if (owner.IsAlive())
            apply();
    });
}

void DatabaseController::YRBSubscribe()
{
    kit::YRBAnalytics::OnRemoteConfigReadyEvent().Connect<&DatabaseController::OnRemoteConfigReady>();
}

void DatabaseController::OnRemoteConfigReady(const std::string& config)
{
    (void)config;
    // The event's text is not used: the values are fetched one by one by key during
    // InitializeDatabase.
    g_database->isRemoteConfigReady = true;
}

DatabaseController* DatabaseController::instance()
{
    return g_database->instance.TryGetAlive();
}

void DatabaseController::ResetForTests()
{
    g_database.ResetNow();
}

// A result of 0 can mean a stored 0, a cell that did not convert, an unknown name or no live
// controller; callers cannot tell these apart. The other getters work the same way with their own
// defaults.
int DatabaseController::GetInt(std::string_view dataSetId, std::string_view itemId,
                               std::string_view propertyId)
{
    const DatabaseController* database = instance();
    if (database == nullptr)
        return 0;
    const int* cell =
        FindCell(database->_dataSetIntegerData, ResolveDataSetId(*database, dataSetId), itemId, propertyId);
    return cell != nullptr ? *cell : 0;
}

float DatabaseController::GetFloat(std::string_view dataSetId, std::string_view itemId,
                                   std::string_view propertyId)
{
    const DatabaseController* database = instance();
    if (database == nullptr)
        return 0.0f;
    const float* cell =
        FindCell(database->_dataSetFloatData, ResolveDataSetId(*database, dataSetId), itemId, propertyId);
    return cell != nullptr ? *cell : 0.0f;
}

// The reference points into the live controller's table or at kNoText. It is left dangling when
// that controller is destroyed or InitializeDatabase runs again, so a caller that keeps the text
// longer must copy it.
const std::string& DatabaseController::GetString(std::string_view dataSetId, std::string_view itemId,
                                                 std::string_view propertyId)
{
    const DatabaseController* database = instance();
    if (database == nullptr)
        return kNoText;
    const std::string* cell =
        FindCell(database->_dataSetStringData, ResolveDataSetId(*database, dataSetId), itemId, propertyId);
    return cell != nullptr ? *cell : kNoText;
}

bool DatabaseController::GetBool(std::string_view dataSetId, std::string_view itemId,
                                 std::string_view propertyId)
{
    const DatabaseController* database = instance();
    if (database == nullptr)
        return false;
    const bool* cell =
        FindCell(database->_dataSetBoolData, ResolveDataSetId(*database, dataSetId), itemId, propertyId);
    return cell != nullptr && *cell;
}

int DatabaseController::GetInt(std::string_view itemId, std::string_view propertyId)
{
    // The empty id makes ResolveDataSetId fall back on the configuration's mainDataSetId; the
    // other overloads without a data set do the same.
    return GetInt({}, itemId, propertyId);
}

float DatabaseController::GetFloat(std::string_view itemId, std::string_view propertyId)
{
    return GetFloat({}, itemId, propertyId);
}

const std::string& DatabaseController::GetString(std::string_view itemId, std::string_view propertyId)
{
    return GetString({}, itemId, propertyId);
}

bool DatabaseController::GetBool(std::string_view itemId, std::string_view propertyId)
{
    return GetBool({}, itemId, propertyId);
}

// Gives the row ids of a data set in file order, not its property names, since ParseDataSet fills
// _dataSetKeys from Entries. The reference has the same limited life as the one from GetString.
const std::vector<std::string>& DatabaseController::GetAllKeys(std::string_view dataSetId)
{
    const DatabaseController* database = instance();
    if (database == nullptr)
        return kNoKeys;
    const auto keys = database->_dataSetKeys.find(ResolveDataSetId(*database, dataSetId));
    return keys != database->_dataSetKeys.end() ? keys->second : kNoKeys;
}

void DatabaseController::Awake()
{
    // The first live controller stays registered. A later one destroys its whole game object and
    // returns before it can take over `instance` or start waiting.
    if (DatabaseController* live = instance(); live != nullptr && live != this)
    {
        engine::Object::Destroy(gameObject());
        return;
    }
    g_database->instance = this;
    // The root is passed rather than this object, so the controller may sit anywhere in a
    // hierarchy.
    engine::SceneManager::DontDestroyOnLoad(transform().root().gameObject());
    _waiting = true;
}

void DatabaseController::Update()
{
    // The kit's notice only sets a flag (it may come before this object exists); it is
    // picked up here, once.
    if (!_waiting || !g_database->isRemoteConfigReady)
        return;
    // Cleared before the work starts, so an exception out of InitializeDatabase does not make the
    // next Update run it again.
    _waiting = false;
    InitializeDatabase();
}

void DatabaseController::OnDestroy()
{
    // A duplicate that Awake turned away ends here too, and must not unregister the controller
    // that is in use.
    if (g_database->instance.TryGet() == this)
        g_database->instance.Reset();
}

// The order matters: remote files replace text before it is parsed, refused tables are rolled back
// before the views copy their cells, and single values come last because they can only replace
// cells that exist. Without a configuration the tables are left empty, but the database still
// counts as initialised and the listeners still run.
void DatabaseController::InitializeDatabase()
{
    if (_config == nullptr)
        engine::Debug::LogError("[Database] No database configuration is set; every value reads its default");
    else
    {
        std::vector<RemoteReplacement> replaced = TryOverrideDataSetsWithRemoteFiles();
        for (const auto& dataSet : _config->allDataSets)
        {
            if (dataSet != nullptr)
                dataSet->InitializeDataSet();
        }
        // Only parsing tells whether any row survives (too short, a repeated id); a table with
        // none would read 0 everywhere, so it is refused like a header-only file. Latest first, so
        // a data set listed twice goes back to what it read before either.
        for (auto it = replaced.rbegin(); it != replaced.rend(); ++it)
        {
            // For a data set listed twice, the first record holds the original lines and the
            // second holds the lines the first replacement put in. Undoing the second and then the
            // first ends at the original lines.
            RemoteReplacement& remote = *it;
            if (!remote.dataSet->Entries.empty())
                continue;
            engine::Debug::LogWarning("[Database] The remote file for the data set " +
                                      engine::Quoted(remote.dataSet->id) + " has no usable row (" +
                                      remote.file + "); the shipped table is kept");
            // previousLines is empty when the data set was reading its shipped asset, and an
            // override without lines brings that asset back. Entries and Data still come from the
            // refused text, hence the second parse.
            remote.dataSet->OverrideData(std::move(remote.previousLines), std::move(remote.previousSource));
            remote.dataSet->InitializeDataSet();
        }
    }

    // ParseDataSet takes an id already present as a duplicate, so tables left from an earlier run
    // would keep their old values.
    _dataSetKeys.clear();
    _dataSetIntegerData.clear();
    _dataSetFloatData.clear();
    _dataSetStringData.clear();
    _dataSetBoolData.clear();

    if (_config != nullptr)
    {
        for (const auto& dataSet : _config->allDataSets)
        {
            if (dataSet != nullptr)
                ParseDataSet(*dataSet);
        }
        CheckIndividualParametersRemoteConfiguration();
    }

    // The notice goes out once per process, even if a later controller initialises again.
    const bool wasInitialized = g_database->isInitialized;
    // Set before the listeners run, so one that calls WhenInitialized from its handler gets its
    // values at once instead of connecting for a notice that has already gone out.
    g_database->isInitialized = true;
    // Each listener is guarded, so one that throws cannot keep the others waiting for values.
    if (!wasInitialized)
        OnInitialized().InvokeEach([](auto&& call) { engine::Guarded(call); });
}

// Works in three passes: collect the distinct feature names, read each feature's map of file names
// to paths, then put the lines of the mapped files into the data sets. Nothing is parsed here; the
// returned records let InitializeDatabase undo a replacement that yields no row. Requires a
// non-null _config.
std::vector<DatabaseController::RemoteReplacement> DatabaseController::TryOverrideDataSetsWithRemoteFiles()
{
    std::vector<RemoteReplacement> replaced;
    std::vector<std::string_view> features;
    for (const auto& dataSet : _config->allDataSets)
    {
        if (dataSet != nullptr && !dataSet->remoteFeatureName.empty() &&
            std::find(features.begin(), features.end(), dataSet->remoteFeatureName) == features.end())
            features.push_back(dataSet->remoteFeatureName);
    }
    if (features.empty())
        return replaced;

    // Remote file name -> local path. When two features name the same file, the later wins.
    std::map<std::string, std::string, std::less<>> paths;
    for (const std::string_view feature : features)
    {
        // The feature "tables" is looked up as "fileConfig_tables", whose value could be
        // {"prices.csv": "v2/prices.csv"}.
        const std::string key = std::string(kFileConfigPrefix) + std::string(feature);
        const std::string value = kit::YRBAnalytics::GetStringValue(key);
        if (value.empty())
            continue;
        // With exceptions turned off, malformed JSON comes back as a discarded value, so one bad
        // feature is logged and the others are still read.
        const nlohmann::json files = nlohmann::json::parse(value, nullptr, false);
        if (files.is_discarded() || !files.is_object())
        {
            engine::Debug::LogError("[Database] The remote value " + engine::Quoted(key) +
                                    " is not a JSON object of file paths; it is ignored");
            continue;
        }
        for (const auto& [name, path] : files.items())
        {
            if (path.is_string())
                paths[name] = path.get<std::string>();
            else
                engine::Debug::LogWarning("[Database] The remote value " + engine::Quoted(key) + " maps " +
                                          engine::Quoted(name) +
                                          " to something other than a text; it is skipped");
        }
    }

    for (const auto& dataSet : _config->allDataSets)
    {
        if (dataSet == nullptr || dataSet->remoteFileName.empty())
            continue;
        // The map is keyed by file name alone, so a data set can be matched through a feature that
        // another data set named.
        const auto mapped = paths.find(dataSet->remoteFileName);
        if (mapped == paths.end())
            continue;
        const std::optional<std::filesystem::path> file = ResolveRemoteFile(mapped->second);
        if (!file)
        {
            engine::Debug::LogWarning("[Database] Ignored remote file outside the download folder: " +
                                      mapped->second);
            continue;
        }
        // The path was resolved with its links, so a link found at it now was swapped in since.
        engine::FileResult<std::vector<std::string>> lines = engine::Files::ReadLines(
            *file, {.maxBytes = DatabaseController::kMaxRemoteFileBytes, .followLinks = false});
        const std::string what = "[Database] The remote file for the data set " + engine::Quoted(dataSet->id);
        if (lines.tooLarge)
        {
            engine::Debug::LogError(what + " is too large (" + lines.error + "); the shipped table is kept");
            continue;
        }
        if (!lines)
        {
            engine::Debug::LogWarning(what +
                                      (lines.notFound ? " does not exist (" + file->string() + ")"
                                                      : " cannot be read (" + lines.error + ")") +
                                      "; the shipped table is kept");
            continue;
        }
        if (lines.value.empty())
        {
            engine::Debug::LogWarning(what + " is empty (" + file->string() + "); the shipped table is kept");
            continue;
        }
        // The remote file is cut with the data set's own separator, so it has to use the same one
        // as the configuration.
        if (!HasRows(lines.value, dataSet->GetCurrentSplitSymbol()))
        {
            engine::Debug::LogWarning(what + " holds only its header (" + file->string() +
                                      "); the shipped table is kept");
            continue;
        }
        // The old lines and source are saved first, because OverrideData overwrites both. The
        // record's raw pointer relies on _config keeping the data set alive until
        // InitializeDatabase has gone through the records.
        replaced.push_back({dataSet.get(), dataSet->customData(), std::string(dataSet->ReplacementSource()),
                            file->string()});
        dataSet->OverrideData(std::move(lines.value), file->string());
    }
    return replaced;
}

void DatabaseController::ParseDataSet(const DataSetConfig& dataSet)
{
    // The string view stands for all five maps here, as they are filled together below.
    if (_dataSetStringData.find(dataSet.id) != _dataSetStringData.end())
    {
        engine::Debug::LogWarning("[Database] A second data set is named " + engine::Quoted(dataSet.id) +
                                  "; the first one is used");
        return;
    }
    _dataSetIntegerData.emplace(dataSet.id, DataSetParsedData<int>(dataSet));
    _dataSetFloatData.emplace(dataSet.id, DataSetParsedData<float>(dataSet));
    _dataSetStringData.emplace(dataSet.id, DataSetParsedData<std::string>(dataSet));
    _dataSetBoolData.emplace(dataSet.id, DataSetParsedData<bool>(dataSet));
    _dataSetKeys.emplace(dataSet.id, dataSet.Entries);
}

// Asks the kit for one value per cell of each parsed data set and writes it over the views. It
// runs after the tables are parsed, so a single value wins over both the shipped table and a
// remote file.
void DatabaseController::CheckIndividualParametersRemoteConfiguration()
{
    // Only the data set that won its id was parsed; a later namesake has no views of its own.
    std::unordered_set<std::string_view> seen;
    std::string key;
    for (const auto& dataSet : _config->allDataSets)
    {
        // The set holds views of the ids inside the data sets, which must not be renamed while the
        // loop runs.
        if (dataSet == nullptr || !seen.insert(dataSet->id).second)
            continue;
        const std::string& id = dataSet->id;
        DataSetParsedData<int>& integers = _dataSetIntegerData[id];
        DataSetParsedData<float>& floats = _dataSetFloatData[id];
        DataSetParsedData<std::string>& texts = _dataSetStringData[id];
        DataSetParsedData<bool>& booleans = _dataSetBoolData[id];
        for (const std::string& entry : dataSet->Entries)
        {
            for (const std::string& property : dataSet->Keys())
            {
                // The row "sword" with the property "price" in the data set "Economy" gives the
                // key "Economy_sword_price".
                key.assign(id).append("_").append(entry).append("_").append(property);
                const std::string value = kit::YRBAnalytics::GetStringValue(key);
                // An empty answer means no override, so a remote value cannot blank a cell.
                if (value.empty())
                    continue;
                // `shipped` points at the very cell that texts.OverrideField overwrites below, so
                // its kind has to be judged before that call.
                const std::string* shipped = FindCell(_dataSetStringData, id, entry, property);
                const bool typedCell = shipped != nullptr && ConvertsToANumberOrFlag(*shipped);
                // Each view on its own line: every view that converts the value takes it.
                const bool tookInteger = integers.OverrideField(entry, property, value);
                const bool tookFloat = floats.OverrideField(entry, property, value);
                const bool tookFlag = booleans.OverrideField(entry, property, value);
                const bool taken = tookInteger || tookFloat || tookFlag;
                texts.OverrideField(entry, property, value);
                // With "10" in the cell and "NaN" from remote, the float view refuses the value,
                // the number stays 10, the text becomes "NaN" and the warning is logged. Replacing
                // "Sword" with "Axe" logs nothing, since the cell held no number or flag.
                if (typedCell && !taken)
                    WarnUnconvertedRemoteValue(key, value);
            }
        }
    }
}

}
