/*
 * Reads typed, range-checked values out of one JSON object and throws LevelFileError with the JSON
 * path of the problem. The getters go through Take, which records the key as asked for and treats
 * null like a missing key. RefuseUnread compares that record with the object's own keys, so it
 * belongs after the last getter; called earlier, it would refuse known fields. A nested object
 * gets its own reader, with its own record and a longer path. Readers point into the JSON value
 * instead of copying it, so that value must outlive them.
 */
#include "level/files/LevelReader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/assets/JsonReader.h"
#include "level/files/LevelLayers.h"

namespace snowsling
{
namespace
{

// The root has an empty path, so its keys stand alone: "fog" at the root, then "fog.color" one
// level down.
std::string Join(const std::string& path, std::string_view key)
{
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}

std::string IndexPath(const std::string& path, std::size_t index)
{
    return path + "[" + std::to_string(index) + "]";
}

[[noreturn]] void WrongType(const std::string& path, const char* expected, const nlohmann::json& found)
{
    throw LevelFileError(path,
                         std::string("expected ") + expected + ", found " + LevelReader::Describe(found));
}

// Both bounds are inclusive, and they are checked on the double, before narrowing to float can
// round the value.
float ReadNumber(const nlohmann::json& value, const std::string& path, float min, float max)
{
    if (!value.is_number())
        WrongType(path, "a number", value);
    const double number = value.get<double>();
    // This has to come before the range check: NaN compares false with both bounds and would pass
    // it.
    if (!std::isfinite(number))
        throw LevelFileError(path, "not a finite number");
    if (number < min || number > max)
        throw LevelFileError(path, "must be between " + FormatLevelNumber(min) + " and " +
                                       FormatLevelNumber(max) + ", found " + FormatLevelNumber(number));
    return static_cast<float>(number);
}

}

// %g keeps six significant digits, so 0.5 prints as "0.5" and 1000000 as "1e+06". The longest
// results, such as "-1.23457e-308", fit the buffer easily.
std::string FormatLevelNumber(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Bounds how much of the file's text an error can carry: 70 bytes of input become 64 bytes, three
// dots and two quotes. The 5 in the reserve covers the dots and quotes.
std::string QuoteLevelText(std::string_view text)
{
    constexpr std::size_t kShown = 64;
    const bool cut = text.size() > kShown;
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "\"" + std::string(...).
    std::string quoted;
    quoted.reserve(std::min(text.size(), kShown) + 5);
    quoted.push_back('"');
    quoted.append(text.substr(0, kShown));
    if (cut)
        quoted.append("...");
    quoted.push_back('"');
    return quoted;
}

engine::Vector3 ReadLevelVector(const nlohmann::json& value, const std::string& path)
{
    if (!value.is_array() || value.size() != 3)
        WrongType(path, "[x, y, z]", value);
    // A braced list is evaluated left to right, so with several bad components the lowest index is
    // the one reported, for example "position[0]".
    return {ReadNumber(value[0], IndexPath(path, 0), -LevelReader::kLimit, LevelReader::kLimit),
            ReadNumber(value[1], IndexPath(path, 1), -LevelReader::kLimit, LevelReader::kLimit),
            ReadNumber(value[2], IndexPath(path, 2), -LevelReader::kLimit, LevelReader::kLimit)};
}

LevelReader::LevelReader(const nlohmann::json& value, std::string path)
    : _object(&value), _path(std::move(path))
{
    // The message uses _path, since the parameter has already been moved from.
    if (!value.is_object())
        WrongType(_path, "an object", value);
}

std::string LevelReader::Describe(const nlohmann::json& value)
{
    return std::string(engine::JsonReader::Describe(value));
}

std::string LevelReader::PathOf(std::string_view key) const
{
    return Join(_path, key);
}

// Asking does not mark the key as read, so a field that is only tested here still counts as
// unknown in RefuseUnread.
bool LevelReader::Has(std::string_view key) const
{
    const auto found = _object->find(key);
    return found != _object->end() && !found->is_null();
}

const nlohmann::json* LevelReader::Take(std::string_view key)
{
    // The key is recorded before the lookup, whatever the outcome. A field written as null
    // therefore takes its fallback and is still known to RefuseUnread. The search keeps a key that
    // is read twice from being listed twice.
    if (std::find(_read.begin(), _read.end(), key) == _read.end())
        _read.emplace_back(key);
    const auto found = _object->find(key);
    if (found == _object->end() || found->is_null())
        return nullptr;
    return &*found;
}

// An explicit null is refused with the same message as an absent field, because Take returns
// nullptr for both.
const nlohmann::json& LevelReader::Require(std::string_view key)
{
    const nlohmann::json* value = Take(key);
    if (value == nullptr)
        Fail(key, "required field is missing");
    return *value;
}

// Hands out the value unchecked, or nullptr when it is absent or null. The whole value counts as
// read, so checking what lies inside it is up to the caller.
const nlohmann::json* LevelReader::Raw(std::string_view key)
{
    return Take(key);
}

// Callers rely on this throwing: Require and Layer dereference right after their check and have no
// other way out.
void LevelReader::Fail(std::string_view key, const std::string& message) const
{
    throw LevelFileError(PathOf(key), message);
}

// Looks at this object's own keys and does not descend, so each nested reader needs its own call.
// It stops at the first unread key and shortens a long one to 64 bytes to keep the error brief.
void LevelReader::RefuseUnread() const
{
    for (const auto& [key, value] : _object->items())
        if (std::find(_read.begin(), _read.end(), key) == _read.end())
            Fail(key.size() > 64 ? key.substr(0, 64) + "..." : key, "unknown field");
}

float LevelReader::Float(std::string_view key, float min, float max)
{
    return ReadNumber(Require(key), PathOf(key), min, max);
}

// The fallback is returned without a range check, so it may lie outside min and max, for instance
// to mark a field as not set.
float LevelReader::Float(std::string_view key, float fallback, float min, float max)
{
    const nlohmann::json* value = Take(key);
    return value == nullptr ? fallback : ReadNumber(*value, PathOf(key), min, max);
}

int LevelReader::Int(std::string_view key, int min, int max)
{
    const nlohmann::json& value = Require(key);
    const std::string path = PathOf(key);
    // 3 and 3.0 are the same number to a hand-written file; 2.5 is not a whole number.
    double number = 0.0;
    // Unsigned must be tested first, because is_number_integer is true for unsigned values as
    // well. Read as a signed 64-bit number, 18446744073709551615 would turn into -1 and could pass
    // the range check.
    if (value.is_number_unsigned())
        number = static_cast<double>(value.get<std::uint64_t>());
    else if (value.is_number_integer())
        number = static_cast<double>(value.get<std::int64_t>());
    else if (value.is_number_float() && std::isfinite(value.get<double>()) &&
             std::floor(value.get<double>()) == value.get<double>())
        number = value.get<double>();
    else
        WrongType(path, "a whole number", value);
    // Checking before the cast matters, since converting a double outside int's range is
    // undefined. A double holds each int exactly, so values within the bounds lose nothing on the
    // way.
    if (number < min || number > max)
        throw LevelFileError(path, "must be between " + std::to_string(min) + " and " + std::to_string(max) +
                                       ", found " + FormatLevelNumber(number));
    return static_cast<int>(number);
}

int LevelReader::Int(std::string_view key, int fallback, int min, int max)
{
    if (!Has(key))
    {
        // Has leaves no record, so the key is marked here; otherwise a field written as null would
        // be refused later as unknown.
        Take(key);
        return fallback;
    }
    return Int(key, min, max);
}

// No conversion takes place: 0, 1 and "true" in quotes are refused as the wrong type.
bool LevelReader::Bool(std::string_view key, bool fallback)
{
    const nlohmann::json* value = Take(key);
    if (value == nullptr)
        return fallback;
    if (!value->is_boolean())
        WrongType(PathOf(key), "true or false", *value);
    return value->get<bool>();
}

std::string LevelReader::Name(std::string_view key)
{
    const nlohmann::json& value = Require(key);
    if (!value.is_string())
        WrongType(PathOf(key), "a string", value);
    std::string text = value.get<std::string>();
    if (text.empty())
        Fail(key, "must not be empty");
    return text;
}

// Unlike Name, this accepts an empty string from the file and returns it instead of the fallback.
std::string LevelReader::String(std::string_view key, std::string fallback)
{
    const nlohmann::json* value = Take(key);
    if (value == nullptr)
        return fallback;
    if (!value->is_string())
        WrongType(PathOf(key), "a string", *value);
    return value->get<std::string>();
}

engine::Vector3 LevelReader::Vector(std::string_view key)
{
    return ReadLevelVector(Require(key), PathOf(key));
}

engine::Vector3 LevelReader::Vector(std::string_view key, const engine::Vector3& fallback)
{
    const nlohmann::json* value = Take(key);
    return value == nullptr ? fallback : ReadLevelVector(*value, PathOf(key));
}

engine::Vector3 LevelReader::Size(std::string_view key)
{
    constexpr float kMaxEdge = 100000.0f;
    const engine::Vector3 size = Vector(key);
    // The test runs on the narrowed floats, so a tiny positive number such as 1e-60, which becomes
    // 0 as a float, is refused too.
    const auto edgeOk = [](float edge) { return edge > 0.0f && edge <= kMaxEdge; };
    if (!edgeOk(size.x) || !edgeOk(size.y) || !edgeOk(size.z))
        Fail(key, "every edge must be longer than 0 and at most " + FormatLevelNumber(kMaxEdge));
    return size;
}

// Takes either a string for the HTML colour parser or a list of three or four channels. List
// channels run from 0 to 1, so [255, 0, 0] is refused at index 0.
engine::Color LevelReader::Colour(std::string_view key, const engine::Color& fallback)
{
    const nlohmann::json* value = Take(key);
    if (value == nullptr)
        return fallback;
    const std::string path = PathOf(key);
    if (value->is_string())
    {
        engine::Color parsed;
        if (!engine::ColorUtility::TryParseHtmlString(value->get<std::string>(), parsed))
            throw LevelFileError(path, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found " +
                                           QuoteLevelText(value->get_ref<const std::string&>()));
        return parsed;
    }
    if (!value->is_array() || value->size() < 3 || value->size() > 4)
        WrongType(path, "a colour", *value);
    // Alpha starts at 1 for lists of three: [1, 0.5, 0] gives (1, 0.5, 0, 1).
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (std::size_t i = 0; i < value->size(); ++i)
        channels[i] = ReadNumber((*value)[i], IndexPath(path, i), 0.0f, 1.0f);
    return {channels[0], channels[1], channels[2], channels[3]};
}

// The fallback name goes through the same lookup, so it must be in the layer table; otherwise an
// absent field fails as an unknown layer.
int LevelReader::Layer(std::string_view key, std::string_view fallbackName)
{
    const std::string name = String(key, std::string(fallbackName));
    const std::optional<int> layer = LevelLayers::Find(name);
    if (!layer)
        Fail(key, "unknown layer " + QuoteLevelText(name));
    return *layer;
}

// An absent field gives the fallback, while an empty list gives 0, a mask with no layers.
int LevelReader::LayerMask(std::string_view key, int fallback)
{
    const nlohmann::json* value = Take(key);
    if (value == nullptr)
        return fallback;
    const std::string path = PathOf(key);
    if (!value->is_array())
        WrongType(path, "a list of layer names", *value);
    int mask = 0;
    for (std::size_t i = 0; i < value->size(); ++i)
    {
        const nlohmann::json& name = (*value)[i];
        if (!name.is_string())
            WrongType(IndexPath(path, i), "a layer name", name);
        const std::optional<int> layer = LevelLayers::Find(name.get<std::string>());
        if (!layer)
            throw LevelFileError(IndexPath(path, i),
                                 "unknown layer " + QuoteLevelText(name.get_ref<const std::string&>()));
        // ["Default", "Ground"] gives 1 | 128 = 129, and naming a layer twice changes nothing.
        // Table numbers end at 14, so the shift stays well within an int.
        mask |= 1 << *layer;
    }
    return mask;
}

// The field is optional, and an absent one looks the same to the caller as an empty list. A null
// inside the list is an error, though, because ReadNumber accepts numbers only.
std::vector<float> LevelReader::Floats(std::string_view key, std::size_t maxCount, float min, float max)
{
    std::vector<float> result;
    const nlohmann::json* value = Take(key);
    if (value == nullptr)
        return result;
    const std::string path = PathOf(key);
    if (!value->is_array())
        WrongType(path, "a list of numbers", *value);
    // The count is checked before reserving, so maxCount also bounds the memory a long list can
    // claim.
    if (value->size() > maxCount)
        throw LevelFileError(path, "more than " + std::to_string(maxCount) + " entries");
    result.reserve(value->size());
    for (std::size_t i = 0; i < value->size(); ++i)
        result.push_back(ReadNumber((*value)[i], IndexPath(path, i), min, max));
    return result;
}

// The field is required even when minCount is 0. Both limits are inclusive: with 2 and 4, lists of
// two to four points pass.
std::vector<engine::Vector3> LevelReader::Vectors(std::string_view key, std::size_t minCount,
                                                  std::size_t maxCount)
{
    const nlohmann::json& value = Require(key);
    const std::string path = PathOf(key);
    if (!value.is_array())
        WrongType(path, "a list of [x, y, z]", value);
    if (value.size() < minCount)
        throw LevelFileError(path, "needs at least " + std::to_string(minCount) + " entries, found " +
                                       std::to_string(value.size()));
    if (value.size() > maxCount)
        throw LevelFileError(path, "more than " + std::to_string(maxCount) + " entries");
    std::vector<engine::Vector3> result;
    result.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i)
        result.push_back(ReadLevelVector(value[i], IndexPath(path, i)));
    return result;
}

LevelReader LevelReader::Object(std::string_view key)
{
    return LevelReader(Require(key), PathOf(key));
}

// Only an absent or null field gives nullopt; a value of another type still throws from the
// constructor.
std::optional<LevelReader> LevelReader::OptionalObject(std::string_view key)
{
    const nlohmann::json* value = Take(key);
    if (value == nullptr)
        return std::nullopt;
    return LevelReader(*value, PathOf(key));
}

// Elements are numbered in their paths, so a fault in the third entry of "entities" reads
// "entities[2].name". An element that is not an object, null included, makes the constructor
// throw, and no partial list is returned.
std::vector<LevelReader> LevelReader::Objects(std::string_view key, std::size_t maxCount)
{
    std::vector<LevelReader> result;
    const nlohmann::json* value = Take(key);
    if (value == nullptr)
        return result;
    const std::string path = PathOf(key);
    if (!value->is_array())
        WrongType(path, "a list", *value);
    if (value->size() > maxCount)
        throw LevelFileError(path, "more than " + std::to_string(maxCount) + " entries");
    result.reserve(value->size());
    for (std::size_t i = 0; i < value->size(); ++i)
        result.emplace_back((*value)[i], IndexPath(path, i));
    return result;
}

}
