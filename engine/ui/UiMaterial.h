#pragma once

#include <map>
#include <string>
#include <string_view>

namespace engine
{

/// The material of a UI graphic: a shader name and named float properties (effects such as
/// a dissolve amount or a shine position). Copied by value: every graphic owns its own.
class UiMaterial
{
public:
    UiMaterial() = default;
    explicit UiMaterial(std::string name) : _name(std::move(name)) {}

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    void SetFloat(std::string_view property, float value);
    /// 0 for a property never set.
    float GetFloat(std::string_view property) const;
    bool HasProperty(std::string_view property) const;
    const std::map<std::string, float, std::less<>>& floats() const { return _floats; }

private:
    std::string _name = "Default UI Material";
    std::map<std::string, float, std::less<>> _floats;
};

}
