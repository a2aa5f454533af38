/*
 * Checks one cell of the configuration database against a fixed reference and signals the outcome.
 * OnEnable holds the common flow and calls the subclass's Evaluate once; each subclass reads
 * through the matching static getter of DatabaseController, so a missing cell is compared as that
 * type's default.
 */
#include "foundation/database/DatabaseCondition.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Debug.h"
#include "foundation/database/DatabaseController.h"

namespace snowsling
{

void DatabaseCondition::OnEnable()
{
    if (!_path.IsComplete())
    {
        engine::Debug::LogWarning("[DatabaseCondition] Path is incomplete on " + name());
        return;
    }
    const bool result = Evaluate(_path.File(), _path.ID(), _path.Property());
    if (result)
        OnConditionTrue.Invoke();
    else
        OnConditionFalse.Invoke();
    OnCondition.Invoke(result);
}

bool DatabaseConditionBool::Evaluate(std::string_view file, std::string_view id,
                                     std::string_view property) const
{
    return DatabaseController::GetBool(file, id, property) == _referenceValue;
}

bool DatabaseConditionFloat::Evaluate(std::string_view file, std::string_view id,
                                      std::string_view property) const
{
    const float value = DatabaseController::GetFloat(file, id, property);
    // For 1000 and 1000.0005 the tolerance is about 0.001, so they match. For 0 and 0 the relative
    // part is 0, and the strict `<` would fail without the tiny floor. A NaN on either side gives
    // false.
    const float tolerance = std::max(0.000001f * std::max(std::fabs(value), std::fabs(_referenceValue)),
                                     8.0f * std::numeric_limits<float>::denorm_min());
    return std::fabs(_referenceValue - value) < tolerance;
}

bool DatabaseConditionInt::Evaluate(std::string_view file, std::string_view id,
                                    std::string_view property) const
{
    return DatabaseController::GetInt(file, id, property) == _referenceValue;
}

bool DatabaseConditionString::Evaluate(std::string_view file, std::string_view id,
                                       std::string_view property) const
{
    return DatabaseController::GetString(file, id, property) == _referenceValue;
}

}
