#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Signal.h"
#include "foundation/database/DataSetParsedData.h"
#include "foundation/database/DatabaseConfig.h"
#include "foundation/database/StringMap.h"

namespace snowsling
{

/// The game's configuration database: a process-wide component of the "QNDatabase" scene that
/// survives every later scene change. It waits (polling once per frame in Update) for the kit's
/// remote-configuration signal, applies remote whole-file and cell overrides, parses every data
/// set and then serves typed values through static getters that never wait and never allocate.
/// A getter miss (data set, row or property) gives the type's default and logs nothing.
class DatabaseController : public engine::Behaviour
{
public:
    /// A remote replacement table larger than this is refused (an error; the shipped table is
    /// kept). Shipped tables are a few KiB; the cap leaves room for hundreds of times that while
    /// keeping a hostile or broken download from filling memory at start-up.
    static constexpr std::uint64_t kMaxRemoteFileBytes = 4 * 1024 * 1024;

    /// Raised once, when the values are ready. A handler added later is never called.
    static engine::Signal<>& OnInitialized();
    static bool IsInitialized();
    /// Runs `apply` now when the values are ready, else once they are, unless `owner` has been
    /// destroyed (or marked for it) by then. Keep the returned connection in the owner, so the
    /// handler goes with it; it is empty when `apply` ran at once.
    [[nodiscard]] static engine::Connection WhenInitialized(const engine::Behaviour& owner,
                                                            std::function<void()> apply);

    /// Subscribes OnRemoteConfigReady to the kit's ready notice; call before YRBCore::Setup.
    static void YRBSubscribe();
    /// Marks remote configuration ready; the text is ignored.
    static void OnRemoteConfigReady(const std::string& config);

    static int GetInt(std::string_view dataSetId, std::string_view itemId, std::string_view propertyId);
    static float GetFloat(std::string_view dataSetId, std::string_view itemId, std::string_view propertyId);
    static const std::string& GetString(std::string_view dataSetId, std::string_view itemId,
                                        std::string_view propertyId);
    static bool GetBool(std::string_view dataSetId, std::string_view itemId, std::string_view propertyId);
    /// The main data set's values.
    static int GetInt(std::string_view itemId, std::string_view propertyId);
    static float GetFloat(std::string_view itemId, std::string_view propertyId);
    static const std::string& GetString(std::string_view itemId, std::string_view propertyId);
    static bool GetBool(std::string_view itemId, std::string_view propertyId);
    /// The data set's row ids in file order (empty for an unknown data set).
    static const std::vector<std::string>& GetAllKeys(std::string_view dataSetId);

    /// The live controller, or null.
    static DatabaseController* instance();

    /// Set by the scene that builds the controller, before it wakes.
    void SetConfig(std::shared_ptr<DatabaseConfig> config) { _config = std::move(config); }
    const std::shared_ptr<DatabaseConfig>& config() const { return _config; }

    static void ResetForTests();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    /// A data set given a remote table, with the lines it read before, to go back to.
    struct RemoteReplacement
    {
        DataSetConfig* dataSet = nullptr;
        std::vector<std::string> previousLines;
        std::string previousSource;
        std::string file;
    };

    void InitializeDatabase();
    std::vector<RemoteReplacement> TryOverrideDataSetsWithRemoteFiles();
    void ParseDataSet(const DataSetConfig& dataSet);
    void CheckIndividualParametersRemoteConfiguration();

    std::shared_ptr<DatabaseConfig> _config;
    StringMap<std::vector<std::string>> _dataSetKeys;
    StringMap<DataSetParsedData<int>> _dataSetIntegerData;
    StringMap<DataSetParsedData<float>> _dataSetFloatData;
    StringMap<DataSetParsedData<std::string>> _dataSetStringData;
    StringMap<DataSetParsedData<bool>> _dataSetBoolData;
    bool _waiting = false;
};

}
