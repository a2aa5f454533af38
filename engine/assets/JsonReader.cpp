/*
 * Walks a JSON tree for asset loading and converts its values, keeping track of the asset and
 * field path so a warning can say where a bad value sits. A compound conversion creates child
 * readers with Member and Element, and each child extends the path of its parent. The conversions
 * here work on local copies and assign to the target only once everything has converted, so a
 * failure leaves the caller's value as it was. A false result from them comes with a warning
 * already logged.
 */
#include "engine/assets/JsonReader.h"

#include <array>
#include <utility>

#include "engine/core/Debug.h"

namespace engine
{

// Only the address of `value` is kept, so the JSON must outlive this reader and the readers made
// from it. The two strings are owned.
JsonReader::JsonReader(const nlohmann::json& value, std::string asset, std::string field)
    : _value(&value), _asset(std::move(asset)), _field(std::move(field))
{
}

const nlohmann::json* JsonReader::Find(std::string_view name) const
{
    if (!_value->is_object())
        return nullptr;
    auto it = _value->find(name);
    return it != _value->end() ? &*it : nullptr;
}

bool JsonReader::Has(std::string_view name) const
{
    const nlohmann::json* member = Find(name);
    return member != nullptr && !member->is_null();
}

// Builds the dotted path: field "levels[2]" and name "cost" give "levels[2].cost". At the top
// level the field is empty and no dot is added, giving just "cost".
JsonReader JsonReader::Member(const nlohmann::json& member, std::string_view name) const
{
    std::string field = _field;
    if (!field.empty())
        field += '.';
    field += name;
    return JsonReader(member, _asset, std::move(field));
}

// Index 2 of field "levels" gives "levels[2]"; no dot comes before the bracket.
JsonReader JsonReader::Element(const nlohmann::json& element, std::size_t index) const
{
    return JsonReader(element, _asset, _field + "[" + std::to_string(index) + "]");
}

void JsonReader::Warn(std::string_view problem) const
{
    std::string text = "Resources: \"" + _asset + "\"";
    if (!_field.empty())
        text += " field \"" + _field + "\"";
    text += ": ";
    text += problem;
    text += "; the default is kept";
    Debug::LogWarning(text);
}

// The result is always false, so a conversion can warn and fail in one return statement.
bool JsonReader::WrongType(std::string_view expected) const
{
    std::string problem = "expected ";
    problem += expected;
    problem += ", found ";
    problem += Describe(*_value);
    Warn(problem);
    return false;
}

std::string_view JsonReader::Describe(const nlohmann::json& value)
{
    switch (value.type())
    {
    case nlohmann::json::value_t::null:
        return "null";
    case nlohmann::json::value_t::object:
        return "an object";
    case nlohmann::json::value_t::array:
        return "a list";
    case nlohmann::json::value_t::string:
        return "a string";
    case nlohmann::json::value_t::boolean:
        return "a boolean";
    // The library stores whole and fractional numbers as different types; a message calls them all
    // a number.
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
        return "a number";
    default:
        return "an unsupported value";
    }
}

namespace detail
{

// Fills up to `count` floats from an object, by name, or from a list, by position. `count` may be
// at most 4, the size of the local buffers, and `names` needs `count` entries. `components` must
// hold the current values on entry, since those left out of the JSON keep them. Nothing is written
// to it on failure.
bool ReadFloatComponents(const JsonReader& at, float* components, const char* const* names, int count,
                         int minArray)
{
    const nlohmann::json& j = at.json();
    if (j.is_object())
    {
        std::array<float, 4> read{};
        for (int i = 0; i < count; ++i)
        {
            read[i] = components[i];
            // Read also returns false for a missing or null member, so Has is asked first; only a
            // member that is present but does not convert ends the read.
            if (at.Has(names[i]) && !at.Read(names[i], read[i]))
                return false;
        }
        for (int i = 0; i < count; ++i)
            components[i] = read[i];
        return true;
    }
    if (j.is_array())
    {
        auto size = static_cast<int>(j.size());
        // With minArray 3 and count 4, as for colours, lists of 3 or 4 pass, while 2 elements give
        // "expected a list of 3 to 4 numbers, found 2 elements".
        if (size < minArray || size > count)
        {
            std::string expected = "expected a list of " + std::to_string(minArray);
            if (count != minArray)
                expected += " to " + std::to_string(count);
            expected += " numbers, found " + std::to_string(size) + " elements";
            at.Warn(expected);
            return false;
        }
        std::array<float, 4> read{};
        for (int i = 0; i < size; ++i)
        {
            JsonReader element = at.Element(j[i], static_cast<std::size_t>(i));
            // Calls the conversion directly instead of ReadValue, which skips a null without a
            // word; here a null element is warned about as a wrong type.
            if (!JsonValue<float>::Read(element, read[i]))
                return false;
        }
        // Only `size` entries are written, so after a shorter list the last components keep what
        // the caller put there.
        for (int i = 0; i < size; ++i)
            components[i] = read[i];
        return true;
    }
    return at.WrongType("an object or a list of numbers");
}

}

bool JsonValue<Color>::Read(const JsonReader& at, Color& value)
{
    if (at.json().is_string())
    {
        Color parsed;
        if (!ColorUtility::TryParseHtmlString(at.json().get_ref<const std::string&>(), parsed))
        {
            at.Warn("\"" + at.json().get_ref<const std::string&>() +
                    "\" is not a colour (#RRGGBB or #RRGGBBAA)");
            return false;
        }
        value = parsed;
        return true;
    }
    static constexpr const char* names[] = {"r", "g", "b", "a"};
    float c[] = {value.r, value.g, value.b, value.a};
    // A three-element list leaves c[3] untouched, so alpha is set to 1 beforehand; otherwise the
    // colour's previous alpha would stay.
    if (at.json().is_array() && at.json().size() == 3)
        c[3] = 1.0f;
    if (!detail::ReadFloatComponents(at, c, names, 4, 3))
        return false;
    value = {c[0], c[1], c[2], c[3]};
    return true;
}

bool JsonValue<Keyframe>::Read(const JsonReader& at, Keyframe& value)
{
    static constexpr const char* names[] = {"time",       "value",    "inTangent",
                                            "outTangent", "inWeight", "outWeight"};
    Keyframe key = value;
    // Must stay in the same order as `names`, which is also the order of the list form: [0, 1, 2,
    // 3] sets time 0, value 1, inTangent 2 and outTangent 3, and the weights keep their values.
    float* fields[] = {&key.time, &key.value, &key.inTangent, &key.outTangent, &key.inWeight, &key.outWeight};
    const nlohmann::json& j = at.json();
    if (j.is_object())
    {
        for (int i = 0; i < 6; ++i)
            if (at.Has(names[i]) && !at.Read(names[i], *fields[i]))
                return false;
        value = key;
        return true;
    }
    if (j.is_array())
    {
        // Tangents come as a pair, so three elements are refused.
        if (j.size() != 2 && j.size() != 4)
        {
            at.Warn("expected [time, value] or [time, value, inTangent, outTangent], found " +
                    std::to_string(j.size()) + " elements");
            return false;
        }
        for (std::size_t i = 0; i < j.size(); ++i)
        {
            JsonReader element = at.Element(j[i], i);
            if (!JsonValue<float>::Read(element, *fields[i]))
                return false;
        }
        value = key;
        return true;
    }
    return at.WrongType("a key object or a list of numbers");
}

namespace
{

// Returns true with `mode` unchanged when the member is missing or null, so false means that a
// warning was logged.
bool ReadWrapMode(const JsonReader& at, std::string_view name, WrapMode& mode)
{
    if (!at.Has(name))
        return true;
    // operator[] on a const object requires the key to exist, which the Has test above ensures.
    JsonReader member = at.Member(at.json()[std::string(name)], name);
    if (!member.json().is_string())
        return member.WrongType("Clamp, Loop, PingPong, ClampForever or Once");
    static constexpr std::pair<std::string_view, WrapMode> modes[] = {
        {"Clamp", WrapMode::Clamp},       {"Loop", WrapMode::Loop},
        {"PingPong", WrapMode::PingPong}, {"ClampForever", WrapMode::ClampForever},
        {"Once", WrapMode::Once},
    };
    const auto& text = member.json().get_ref<const std::string&>();
    for (const auto& [modeName, modeValue] : modes)
        if (text == modeName)
        {
            mode = modeValue;
            return true;
        }
    member.Warn("\"" + text + "\" is not a wrap mode (Clamp, Loop, PingPong, ClampForever, Once)");
    return false;
}

}

bool JsonValue<AnimationCurve>::Read(const JsonReader& at, AnimationCurve& value)
{
    // Starts from the current curve, so an object that gives only "postWrapMode" keeps the
    // existing keys and preWrapMode.
    std::vector<Keyframe> keys = value.keys();
    WrapMode pre = value.preWrapMode();
    WrapMode post = value.postWrapMode();
    if (at.json().is_array())
    {
        // A list replaces the keys as a whole rather than merging with them, and an empty list
        // leaves the curve without keys. Both wrap modes carry over.
        if (!at.ReadValue(keys))
            return false;
    }
    else if (at.json().is_object())
    {
        if (at.Has("keys") && !at.Read("keys", keys))
            return false;
        // Stops at the first bad mode: when preWrapMode fails, postWrapMode is not looked at.
        if (!ReadWrapMode(at, "preWrapMode", pre) || !ReadWrapMode(at, "postWrapMode", post))
            return false;
    }
    else
        return at.WrongType("a list of keys or a curve object");
    // The curve is built anew from the keys alone, so both wrap modes have to be set on it again
    // before it replaces `value`.
    AnimationCurve curve(std::move(keys));
    curve.SetPreWrapMode(pre);
    curve.SetPostWrapMode(post);
    value = std::move(curve);
    return true;
}

}
