#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <ranges>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace snowsling
{

template <class T, class SFINAE = void>
struct CheckedSerializer;

/// The JSON document type of JSONSave: nlohmann's basic_json with the layout of nlohmann::json, but
/// converting through CheckedSerializer, so a number that does not fit its field is a failed
/// conversion instead of a wrapped value (or undefined behaviour, for a float beyond an integer's
/// range). Types saved with JSONSave declare `to_json(SaveJson&, const T&)` and
/// `from_json(const SaveJson&, T&)`; inside them `get`, `get_to` and the containers of nlohmann
/// all pass through the checks.
using SaveJson = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t,
                                      double, std::allocator, CheckedSerializer, std::vector<std::uint8_t>>;

/// A JSON value of a save does not fit the field it is read into: a number outside the field's
/// range, a fraction for a whole number, or no number at all.
class SaveValueError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

namespace detail
{

/// Converts only to SaveJson: a from_json that this reaches takes SaveJson itself, not
/// nlohmann::json through a copy (which would convert its numbers unchecked).
struct OnlySaveJson
{
    operator const SaveJson&() const;
};

template <class T>
std::string NumberTypeName()
{
    if constexpr (std::is_floating_point_v<T>)
        return sizeof(T) == 4 ? "float" : "double";
    else
        return (std::is_signed_v<T> ? "int" : "uint") + std::to_string(sizeof(T) * 8);
}

/// The JSON number as a T, or SaveValueError. Booleans read as 0 and 1, as nlohmann reads them.
template <class T>
T CheckedNumber(const SaveJson& json)
{
    const auto outOfRange = [&json]() {
        return SaveValueError("number " + json.dump() + " is outside the range of " + NumberTypeName<T>());
    };
    switch (json.type())
    {
    case SaveJson::value_t::number_integer:
    case SaveJson::value_t::number_unsigned:
    {
        if constexpr (std::is_integral_v<T>)
        {
            const bool fits = json.is_number_unsigned()
                                  ? std::in_range<T>(json.get_ref<const std::uint64_t&>())
                                  : std::in_range<T>(json.get_ref<const std::int64_t&>());
            if (!fits)
                throw outOfRange();
        }
        return json.is_number_unsigned() ? static_cast<T>(json.get_ref<const std::uint64_t&>())
                                         : static_cast<T>(json.get_ref<const std::int64_t&>());
    }
    case SaveJson::value_t::number_float:
    {
        const double value = json.get_ref<const double&>();
        if constexpr (std::is_integral_v<T>)
        {
            if (std::trunc(value) != value)
                throw SaveValueError("number " + json.dump() + " is not a whole number, as " +
                                     NumberTypeName<T>() + " needs");
            // Both bounds are powers of two, so exact as doubles: [min, 2^digits).
            const double low = static_cast<double>(std::numeric_limits<T>::min());
            const double high = std::ldexp(1.0, std::numeric_limits<T>::digits);
            if (!(value >= low && value < high))
                throw outOfRange();
        }
        else if (!std::isfinite(value) ||
                 std::abs(value) > static_cast<double>(std::numeric_limits<T>::max()))
            throw outOfRange();
        return static_cast<T>(value);
    }
    case SaveJson::value_t::boolean:
        return static_cast<T>(json.get_ref<const bool&>());
    default:
        throw SaveValueError(std::string("type must be number, but is ") + json.type_name());
    }
}

}

}

/// Outside snowsling on purpose: the unqualified from_json below must find only what argument-
/// dependent lookup finds, as nlohmann's own call does.
namespace snowsling_save_json_probe
{

template <class T>
concept ReadsSaveJson = requires(const snowsling::detail::OnlySaveJson& json, T& value)
{
    from_json(json, value);
};

/// An enumeration with a from_json of its own (NLOHMANN_JSON_SERIALIZE_ENUM, say), which then
/// decides how its values are read.
template <class T>
concept ReadsOwnEnum = requires(const snowsling::SaveJson& json, T& value)
{
    from_json(json, value);
};

/// A from_json written for nlohmann::json only: SaveJson would reach it through a copy, unchecked.
template <class T>
concept ReadsPlainJsonOnly = !ReadsSaveJson<T> && requires(const nlohmann::json& json, T& value)
{
    from_json(json, value);
};

}

namespace snowsling
{

/// nlohmann's own conversions and the type's ADL hooks, for everything but numbers and optionals.
template <class T, class SFINAE>
struct CheckedSerializer
{
    template <class Json, class U>
    static auto from_json(Json&& json, U& value)
        -> decltype(::nlohmann::from_json(std::forward<Json>(json), value))
    {
        // Only the game's own types are probed: for numbers, flags, strings and containers (which
        // nlohmann converts element by element through this serializer) Clang would instantiate
        // nlohmann's traits with the probe type, which they reject as a hard error.
        if constexpr (std::is_class_v<U> && !std::ranges::range<U>)
            static_assert(
                !snowsling_save_json_probe::ReadsPlainJsonOnly<U>,
                "JSONSave reads through snowsling::SaveJson: declare from_json(const snowsling::SaveJson&, "
                "T&) "
                "(and to_json(snowsling::SaveJson&, const T&)) so that the numbers in it are range-checked");
        return ::nlohmann::from_json(std::forward<Json>(json), value);
    }

    template <class Json, class U>
    static auto to_json(Json& json, U&& value) -> decltype(::nlohmann::to_json(json, std::forward<U>(value)))
    {
        return ::nlohmann::to_json(json, std::forward<U>(value));
    }
};

/// Numbers: read through detail::CheckedNumber, written as nlohmann writes them.
template <class T>
struct CheckedSerializer<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>>
{
    static void from_json(const SaveJson& json, T& value) { value = detail::CheckedNumber<T>(json); }

    template <class Json>
    static void to_json(Json& json, T value)
    {
        nlohmann::adl_serializer<T>::to_json(json, value);
    }
};

/// Enumerations saved as their number: nlohmann would cast it unchecked (wrapping it, or undefined
/// behaviour for a float beyond the range), so it is read as the underlying type, checked.
template <class T>
struct CheckedSerializer<T,
                         std::enable_if_t<std::is_enum_v<T> && !snowsling_save_json_probe::ReadsOwnEnum<T>>>
{
    static void from_json(const SaveJson& json, T& value)
    {
        value = static_cast<T>(detail::CheckedNumber<std::underlying_type_t<T>>(json));
    }

    template <class Json>
    static void to_json(Json& json, T value)
    {
        nlohmann::adl_serializer<T>::to_json(json, value);
    }
};

/// std::optional: null is nullopt, both ways; a value is converted as T.
template <class T>
struct CheckedSerializer<std::optional<T>>
{
    static void from_json(const SaveJson& json, std::optional<T>& value)
    {
        if (json.is_null())
            value.reset();
        else
            value = json.template get<T>();
    }

    static void to_json(SaveJson& json, const std::optional<T>& value)
    {
        if (value)
            json = *value;
        else
            json = nullptr;
    }
};

}
