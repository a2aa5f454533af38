#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace snowsling
{

/// A refusal of a level file at one JSON path ("entities[3].type"). Thrown while a file is
/// read, and caught by the parser, which turns it into the one error of the load.
class LevelFileError : public std::runtime_error
{
public:
    LevelFileError(std::string path, const std::string& message)
        : std::runtime_error(message), _path(std::move(path))
    {
    }
    const std::string& path() const { return _path; }

private:
    std::string _path;
};

/// Reads one JSON object of a level file, checking each value as it is taken; a wrong value
/// throws LevelFileError naming its path. Entity types read their "params" with it.
///
/// Optional fields take the given fallback when absent (null counts as absent); required ones
/// refuse the file. RefuseUnread (the parser calls it after every object, params included)
/// refuses fields nobody read, so a mistyped field name is an error, not a silent default.
class LevelReader
{
public:
    /// Numbers are refused outside this range unless a reader says otherwise: no level needs
    /// more, and it keeps every product of two values finite.
    static constexpr float kLimit = 1.0e6f;

    /// `path` is the object's own path ("" for the file's top level). Throws when `value` is
    /// not an object.
    LevelReader(const nlohmann::json& value, std::string path);

    const std::string& path() const { return _path; }
    /// The path of a field of this object.
    std::string PathOf(std::string_view key) const;
    bool Has(std::string_view key) const;

    float Float(std::string_view key, float min = -kLimit, float max = kLimit);
    float Float(std::string_view key, float fallback, float min, float max);
    int Int(std::string_view key, int min, int max);
    int Int(std::string_view key, int fallback, int min, int max);
    bool Bool(std::string_view key, bool fallback);
    /// A non-empty text.
    std::string Name(std::string_view key);
    std::string String(std::string_view key, std::string fallback);
    /// [x, y, z], each within +-kLimit.
    engine::Vector3 Vector(std::string_view key);
    engine::Vector3 Vector(std::string_view key, const engine::Vector3& fallback);
    /// A box size [x, y, z]: every edge longer than 0 and at most 100000 (required).
    engine::Vector3 Size(std::string_view key);
    /// "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1.
    engine::Color Colour(std::string_view key, const engine::Color& fallback);
    /// A layer by its name in the game's layer table.
    int Layer(std::string_view key, std::string_view fallbackName);
    /// A list of layer names, as a mask.
    int LayerMask(std::string_view key, int fallback);
    /// Finite numbers, at most maxCount of them.
    std::vector<float> Floats(std::string_view key, std::size_t maxCount, float min = -kLimit,
                              float max = kLimit);

    /// A list of [x, y, z] (required) of minCount..maxCount entries.
    std::vector<engine::Vector3> Vectors(std::string_view key, std::size_t minCount, std::size_t maxCount);
    /// A nested object (required).
    LevelReader Object(std::string_view key);
    std::optional<LevelReader> OptionalObject(std::string_view key);
    /// A list of objects, empty when absent; more than maxCount entries refuse the file.
    std::vector<LevelReader> Objects(std::string_view key, std::size_t maxCount);
    /// The raw value of a field, marked read; null when absent.
    const nlohmann::json* Raw(std::string_view key);

    /// Refuses the file at a field of this object.
    [[noreturn]] void Fail(std::string_view key, const std::string& message) const;
    /// Refuses the file at the first field nobody read.
    void RefuseUnread() const;

    /// "a number", "a string", ... for messages.
    static std::string Describe(const nlohmann::json& value);

private:
    const nlohmann::json* Take(std::string_view key);
    const nlohmann::json& Require(std::string_view key);

    const nlohmann::json* _object;
    std::string _path;
    std::vector<std::string> _read;
};

/// Reads [x, y, z] at `path` (any JSON value), for lists of points.
engine::Vector3 ReadLevelVector(const nlohmann::json& value, const std::string& path);
/// Formats a number for messages ("0.5", "1e+06").
std::string FormatLevelNumber(double value);
/// A text in double quotes for messages, cut after 64 bytes so a hostile file cannot make a
/// huge message.
std::string QuoteLevelText(std::string_view text);

}
