#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/Signal.h"
#include "foundation/database/DatabasePath.h"

namespace snowsling
{

/// Compares a cell of the configuration database with a reference each time the component is
/// enabled, and reports the result through its events (bound when the scene is built):
/// OnConditionTrue or OnConditionFalse, then OnCondition(result). With an incomplete path it
/// warns and raises nothing. The database must be initialised before the component is enabled;
/// earlier, every cell reads as the type's default.
class DatabaseCondition : public engine::Behaviour
{
public:
    engine::Signal<> OnConditionTrue;
    engine::Signal<> OnConditionFalse;
    engine::Signal<bool> OnCondition;

    const DatabasePath& path() const { return _path; }
    void SetPath(DatabasePath path) { _path = std::move(path); }

    /// True when the cell (file, id, property) matches this condition's reference.
    virtual bool Evaluate(std::string_view file, std::string_view id, std::string_view property) const = 0;

    void OnEnable() override;

private:
    DatabasePath _path;
};

class DatabaseConditionBool : public DatabaseCondition
{
public:
    bool referenceValue() const { return _referenceValue; }
    void SetReferenceValue(bool value) { _referenceValue = value; }
    bool Evaluate(std::string_view file, std::string_view id, std::string_view property) const override;

private:
    bool _referenceValue = false;
};

/// Equal when |r - v| < max(0.000001 * max(|v|, |r|), 8 * the smallest positive float).
class DatabaseConditionFloat : public DatabaseCondition
{
public:
    float referenceValue() const { return _referenceValue; }
    void SetReferenceValue(float value) { _referenceValue = value; }
    bool Evaluate(std::string_view file, std::string_view id, std::string_view property) const override;

private:
    float _referenceValue = 0.0f;
};

class DatabaseConditionInt : public DatabaseCondition
{
public:
    int referenceValue() const { return _referenceValue; }
    void SetReferenceValue(int value) { _referenceValue = value; }
    bool Evaluate(std::string_view file, std::string_view id, std::string_view property) const override;

private:
    int _referenceValue = 0;
};

/// Exact comparison; a missing cell reads as "" and so equals an empty reference.
class DatabaseConditionString : public DatabaseCondition
{
public:
    const std::string& referenceValue() const { return _referenceValue; }
    void SetReferenceValue(std::string value) { _referenceValue = std::move(value); }
    bool Evaluate(std::string_view file, std::string_view id, std::string_view property) const override;

private:
    std::string _referenceValue;
};

}
