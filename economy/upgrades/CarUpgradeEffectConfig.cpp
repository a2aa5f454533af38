/*
 * Fills a reveal's settings from a JSON asset. Plain fields are read straight into the config,
 * while two need steps of their own: ReadEase turns a name or a number into the enum, and the wire
 * material is read into a plain description first, from which an engine material is then built.
 */
#include "economy/upgrades/CarUpgradeEffectConfig.h"

#include <map>
#include <string>

#include "engine/assets/JsonReader.h"
#include "engine/render/Material.h"

namespace snowsling
{

namespace
{

// Relies on InOutBounce being the last ease and on the numbers running from 0 without gaps.
constexpr int kEaseCount = static_cast<int>(engine::Ease::InOutBounce) + 1;

void ReadEase(const engine::JsonReader& reader, engine::Ease& ease)
{
    if (!reader.Has("flickEase"))
        return;
    const nlohmann::json& value = reader.json().at("flickEase");
    const engine::JsonReader at = reader.Member(value, "flickEase");
    if (value.is_string())
    {
        const std::string& name = value.get_ref<const std::string&>();
        // The match is exact, so a different case such as "outcubic" ends in the warning and the
        // ease stays as it was.
        for (int i = 0; i < kEaseCount; ++i)
        {
            if (engine::EaseName(static_cast<engine::Ease>(i)) == name)
            {
                ease = static_cast<engine::Ease>(i);
                return;
            }
        }
        at.Warn("no ease is named \"" + name + "\"");
        return;
    }
    int number = 0;
    if (!at.ReadValue(number))
        return;
    // Tested before the cast, which would accept a number that no ease has; 0 to kEaseCount - 1
    // pass.
    if (number < 0 || number >= kEaseCount)
    {
        at.Warn("no ease has the number " + std::to_string(number));
        return;
    }
    ease = static_cast<engine::Ease>(number);
}

/// The asset's own wire material: its shader and the values the shader starts from.
struct MaterialDescription
{
    std::string name;
    std::string shader;
    std::map<std::string, float> floats;
    std::map<std::string, engine::Color> colors;
};

void ReadAsset(const engine::JsonReader& reader, MaterialDescription& material)
{
    reader.Read("name", material.name);
    reader.Read("shader", material.shader);
    reader.Read("floats", material.floats);
    reader.Read("colors", material.colors);
}

}

void ReadAsset(const engine::JsonReader& reader, CarUpgradeEffectConfig& config)
{
    reader.Read("duration", config.duration);
    MaterialDescription wire;
    // When the read fails or the shader name is empty, config.wireMaterial keeps what it held.
    // Otherwise the material is given its name, floats and colours before the config receives it.
    if (reader.Read("wireMaterial", wire))
    {
        if (wire.shader.empty())
            reader.Member(reader.json().at("wireMaterial"), "wireMaterial")
                .Warn("it names no shader, so the wireframe has no material");
        else
        {
            auto material = std::make_shared<engine::Material>(wire.shader);
            material->SetName(wire.name);
            for (const auto& [property, value] : wire.floats)
                material->SetFloat(property, value);
            for (const auto& [property, value] : wire.colors)
                material->SetColor(property, value);
            config.wireMaterial = std::move(material);
        }
    }
    reader.Read("wireHoldAfterFinish", config.wireHoldAfterFinish);
    reader.Read("revealCurve", config.revealCurve);
    reader.Read("revealAxis", config.revealAxis);
    reader.Read("reverseDirection", config.reverseDirection);
    reader.Read("flickDuration", config.flickDuration);
    ReadEase(reader, config.flickEase);
    reader.Read("flickColor", config.flickColor);
}

}
