/*
 * Decides whether a data set still shows its shipped table. It finds the set's configuration
 * entry, then looks for either of two signs of a whole-file replacement: a forced file name or a
 * non-empty remote value.
 */
#include "foundation/database/DatabaseUtils.h"

#include <string>

#include "foundation/database/DatabaseController.h"
#include "kit/YRBAnalytics.h"

namespace snowsling
{

bool DatabaseUtils::IsControlGroup(std::string_view dataSetId)
{
    if (!DatabaseController::IsInitialized())
        return true;
    const DatabaseController* controller = DatabaseController::instance();
    if (controller == nullptr || controller->config() == nullptr)
        return true;
    const DatabaseConfig& config = *controller->config();

    const std::string_view id = dataSetId.empty() ? std::string_view(config.mainDataSetId) : dataSetId;
    const DataSetConfig* dataSet = nullptr;
    for (const auto& candidate : config.allDataSets)
    {
        // Null entries are skipped, and the first match wins if an id occurs twice.
        if (candidate != nullptr && candidate->id == id)
        {
            dataSet = candidate.get();
            break;
        }
    }
    if (dataSet == nullptr)
        return true;

    // Tested before the remote value, so a forced table counts even without a feature name.
    if (!dataSet->remoteFileName.empty() && dataSet->remoteFileName.ends_with(CHEAT_OVERRIDE_SUFFIX))
        return false;
    if (!dataSet->remoteFeatureName.empty() &&
        !kit::YRBAnalytics::GetStringValue("fileConfig_" + dataSet->remoteFeatureName).empty())
        return false;
    return true;
}

}
