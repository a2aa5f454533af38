#pragma once

#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine
{

class JsonReader;

/// How a configuration asset is read from JSON. Game code describes its structs once, either
/// with a free function found by argument-dependent lookup in the struct's namespace:
///
///     void ReadAsset(const engine::JsonReader& reader, SledConfig& config)
///     {
///         reader.Read("maxSpeed", config.maxSpeed);
///         reader.Read("wheels", config.wheels);
///     }
///
/// or by specialising AssetTraits<T> with a static `Read(const JsonReader&, T&)`. The asset
/// arrives default-constructed, so a field missing from the file keeps its default.
template <class T>
struct AssetTraits
{
    static void Read(const JsonReader& reader, T& asset) requires requires { ReadAsset(reader, asset); }
    {
        ReadAsset(reader, asset);
    }
};

/// A type that Resources::Load and JsonReader can fill from a JSON object.
template <class T>
concept ReadableAsset = std::default_initializable<T> && requires(const JsonReader& reader, T& asset)
{
    AssetTraits<T>::Read(reader, asset);
};

/// Conversion of one JSON value to a C++ value. Read returns false, with a warning logged
/// through `at`, when the JSON does not fit; `value` is then left as it was. Specialise it to
/// teach the readers a new value type (an enum given by name, say). Fields holding other assets
/// (`std::shared_ptr<U>`) convert through engine/assets/Resources.h, which must be included.
template <class V>
struct JsonValue;

/// A JSON value inside an asset file together with where it is ("Enemies/Goblin", field
/// "levels[2].cost"), so that every warning names the asset and the field.
///
/// Rules shared by every Read: a missing field or a JSON null keeps the current value without a
/// word; a value of the wrong type or out of range logs one warning naming the field and keeps
/// the current value. A nested object fills a nested struct field by field, so its missing
/// fields keep their defaults too; a list is taken only when every element converts.
class JsonReader
{
public:
    /// `asset` names the file in warnings; `field` is the location of `value` inside it.
    JsonReader(const nlohmann::json& value, std::string asset, std::string field = {});

    const nlohmann::json& json() const { return *_value; }
    const std::string& asset() const { return _asset; }
    /// Dotted location inside the asset ("" for the top-level object).
    const std::string& field() const { return _field; }

    /// True when this value is an object with `name` present (a null counts as absent).
    bool Has(std::string_view name) const;

    /// Reads the member `name` of this object into `value`. True when the value was taken.
    template <class V>
    bool Read(std::string_view name, V& value) const
    {
        const nlohmann::json* member = Find(name);
        if (member == nullptr || member->is_null())
            return false;
        return JsonValue<V>::Read(Member(*member, name), value);
    }

    /// Converts this value itself.
    template <class V>
    bool ReadValue(V& value) const
    {
        if (_value->is_null())
            return false;
        return JsonValue<V>::Read(*this, value);
    }

    /// The reader of a member or an element, for conversions of compound values.
    JsonReader Member(const nlohmann::json& member, std::string_view name) const;
    JsonReader Element(const nlohmann::json& element, std::size_t index) const;

    /// Logs "Resources: <asset> field <field>: <problem>; the default is kept" as a warning.
    void Warn(std::string_view problem) const;
    /// Warns that the value should be `expected` ("a number") and names what was found. Returns false.
    bool WrongType(std::string_view expected) const;

    /// "a number", "a string", "an object", ... for messages.
    static std::string_view Describe(const nlohmann::json& value);

private:
    const nlohmann::json* Find(std::string_view name) const;

    const nlohmann::json* _value;
    std::string _asset;
    std::string _field;
};

namespace detail
{

bool ReadFloatComponents(const JsonReader& at, float* components, const char* const* names, int count,
                         int minArray);

}

template <>
struct JsonValue<bool>
{
    static bool Read(const JsonReader& at, bool& value)
    {
        if (!at.json().is_boolean())
            return at.WrongType("true or false");
        value = at.json().get<bool>();
        return true;
    }
};

/// Integers accept whole numbers (3 or 3.0) that fit the target type.
template <class V>
requires(std::is_integral_v<V> && !std::is_same_v<V, bool>) struct JsonValue<V>
{
    static bool Read(const JsonReader& at, V& value)
    {
        const nlohmann::json& j = at.json();
        if (j.is_number_unsigned())
        {
            auto v = j.get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(std::numeric_limits<V>::max()))
                return OutOfRange(at);
            value = static_cast<V>(v);
            return true;
        }
        if (j.is_number_integer())
        {
            auto v = j.get<std::int64_t>();
            if constexpr (std::is_unsigned_v<V>)
            {
                if (v < 0)
                    return OutOfRange(at);
                if (static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(std::numeric_limits<V>::max()))
                    return OutOfRange(at);
            }
            else if (v < static_cast<std::int64_t>(std::numeric_limits<V>::min()) ||
                     v > static_cast<std::int64_t>(std::numeric_limits<V>::max()))
                return OutOfRange(at);
            value = static_cast<V>(v);
            return true;
        }
        if (j.is_number_float())
        {
            double v = j.get<double>();
            if (!std::isfinite(v) || v != std::trunc(v))
                return at.WrongType("a whole number");
            // Both bounds are powers of two (or zero), so they are exact as doubles.
            constexpr double lowest = static_cast<double>(std::numeric_limits<V>::min());
            constexpr double end = (static_cast<double>(std::numeric_limits<V>::max() / 2) + 1.0) * 2.0;
            if (!(v >= lowest && v < end))
                return OutOfRange(at);
            value = static_cast<V>(v);
            return true;
        }
        return at.WrongType("a whole number");
    }

private:
    static bool OutOfRange(const JsonReader& at)
    {
        at.Warn("the number does not fit");
        return false;
    }
};

/// Floating-point numbers; a finite number beyond the target's range does not fit.
template <std::floating_point V>
struct JsonValue<V>
{
    static bool Read(const JsonReader& at, V& value)
    {
        if (!at.json().is_number())
            return at.WrongType("a number");
        const double v = at.json().get<double>();
        if (std::isfinite(v) && std::fabs(v) > static_cast<double>(std::numeric_limits<V>::max()))
        {
            at.Warn("the number does not fit");
            return false;
        }
        value = static_cast<V>(v);
        return true;
    }
};

template <>
struct JsonValue<std::string>
{
    static bool Read(const JsonReader& at, std::string& value)
    {
        if (!at.json().is_string())
            return at.WrongType("a string");
        value = at.json().get_ref<const std::string&>();
        return true;
    }
};

/// Enums read as their underlying number unless JsonValue is specialised for them.
template <class E>
requires std::is_enum_v<E>
struct JsonValue<E>
{
    static bool Read(const JsonReader& at, E& value)
    {
        std::underlying_type_t<E> number{};
        if (!JsonValue<std::underlying_type_t<E>>::Read(at, number))
            return false;
        value = static_cast<E>(number);
        return true;
    }
};

/// Vectors read as {"x": 1, "y": 2} (a missing component keeps its value) or as [1, 2].
template <>
struct JsonValue<Vector2>
{
    static bool Read(const JsonReader& at, Vector2& value)
    {
        static constexpr const char* names[] = {"x", "y"};
        float c[] = {value.x, value.y};
        if (!detail::ReadFloatComponents(at, c, names, 2, 2))
            return false;
        value = {c[0], c[1]};
        return true;
    }
};

template <>
struct JsonValue<Vector3>
{
    static bool Read(const JsonReader& at, Vector3& value)
    {
        static constexpr const char* names[] = {"x", "y", "z"};
        float c[] = {value.x, value.y, value.z};
        if (!detail::ReadFloatComponents(at, c, names, 3, 3))
            return false;
        value = {c[0], c[1], c[2]};
        return true;
    }
};

namespace detail
{

/// Four float components as stored ({"x", "y", "z", "w"} or [x, y, z, w]).
template <typename T>
struct XyzwJsonValue
{
    static bool Read(const JsonReader& at, T& value)
    {
        static constexpr const char* names[] = {"x", "y", "z", "w"};
        float c[] = {value.x, value.y, value.z, value.w};
        if (!ReadFloatComponents(at, c, names, 4, 4))
            return false;
        value = {c[0], c[1], c[2], c[3]};
        return true;
    }
};

}

template <>
struct JsonValue<Vector4> : detail::XyzwJsonValue<Vector4>
{
};

/// Quaternions read their four components as stored, not as Euler angles.
template <>
struct JsonValue<Quaternion> : detail::XyzwJsonValue<Quaternion>
{
};

/// Colours read as {"r", "g", "b", "a"} (missing components keep their value), as [r, g, b]
/// or [r, g, b, a] (alpha 1 when left out), or as "#RRGGBB" / "#RRGGBBAA" text.
template <>
struct JsonValue<Color>
{
    static bool Read(const JsonReader& at, Color& value);
};

/// Keys read as {"time", "value", "inTangent", "outTangent", "inWeight", "outWeight"} (missing
/// members keep their defaults) or as [time, value] / [time, value, inTangent, outTangent].
template <>
struct JsonValue<Keyframe>
{
    static bool Read(const JsonReader& at, Keyframe& value);
};

/// Curves read as a list of keys, or as {"keys": [...], "preWrapMode": "Loop",
/// "postWrapMode": "PingPong"} with the wrap modes named Clamp, Loop, PingPong, ClampForever or Once.
template <>
struct JsonValue<AnimationCurve>
{
    static bool Read(const JsonReader& at, AnimationCurve& value);
};

/// Free-form JSON, taken as it is.
template <>
struct JsonValue<nlohmann::json>
{
    static bool Read(const JsonReader& at, nlohmann::json& value)
    {
        value = at.json();
        return true;
    }
};

template <class V>
struct JsonValue<std::vector<V>>
{
    static bool Read(const JsonReader& at, std::vector<V>& value)
    {
        if (!at.json().is_array())
            return at.WrongType("a list");
        std::vector<V> result;
        result.reserve(at.json().size());
        bool ok = true;
        for (std::size_t i = 0; i < at.json().size(); ++i)
        {
            V element{};
            JsonReader item = at.Element(at.json()[i], i);
            if (item.json().is_null() ? item.WrongType("a value") : JsonValue<V>::Read(item, element))
                result.push_back(std::move(element));
            else
                ok = false;
        }
        if (ok)
            value = std::move(result);
        return ok;
    }
};

/// An object of named values; taken only when every member converts.
template <class V, class Compare>
struct JsonValue<std::map<std::string, V, Compare>>
{
    static bool Read(const JsonReader& at, std::map<std::string, V, Compare>& value)
    {
        if (!at.json().is_object())
            return at.WrongType("an object");
        std::map<std::string, V, Compare> result;
        bool ok = true;
        for (const auto& [name, member] : at.json().items())
        {
            V element{};
            JsonReader item = at.Member(member, name);
            if (item.json().is_null() ? item.WrongType("a value") : JsonValue<V>::Read(item, element))
                result.emplace(name, std::move(element));
            else
                ok = false;
        }
        if (ok)
            value = std::move(result);
        return ok;
    }
};

/// A present value fills the optional (starting from its current content or a default V).
template <class V>
struct JsonValue<std::optional<V>>
{
    static bool Read(const JsonReader& at, std::optional<V>& value)
    {
        V element = value.value_or(V{});
        if (!JsonValue<V>::Read(at, element))
            return false;
        value = std::move(element);
        return true;
    }
};

/// A nested configuration struct, filled field by field in place.
template <ReadableAsset V>
requires(!std::is_arithmetic_v<V>) struct JsonValue<V>
{
    static bool Read(const JsonReader& at, V& value)
    {
        if (!at.json().is_object())
            return at.WrongType("an object");
        AssetTraits<V>::Read(at, value);
        return true;
    }
};

}
