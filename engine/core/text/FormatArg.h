#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/DateTime.h"
#include "engine/core/TimeSpan.h"

namespace engine
{

/// Anything with a `std::string ToString() const` member can be formatted (with no format string).
template <typename T>
concept HasToString = requires(const T& value)
{
    {
        value.ToString()
        } -> std::convertible_to<std::string>;
};

/// The integer types formatted as numbers. Plain `char` formats as a character and bool as True/False;
/// signed/unsigned char are numbers, as .NET's sbyte/byte.
template <typename T>
concept FormatInteger =
    std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, wchar_t> &&
    !std::same_as<T, char8_t> && !std::same_as<T, char16_t> && !std::same_as<T, char32_t>;

/// One type-erased argument of Format. Holds views of string arguments, so it must not outlive them;
/// Format builds these on the fly and never keeps them.
class FormatArg
{
public:
    enum class Kind
    {
        Signed,
        Unsigned,
        Float,
        Double,
        Bool,
        Char,
        Text,
        DateTime,
        TimeSpan
    };

    template <FormatInteger T>
    FormatArg(T value) : _integerBytes(static_cast<int>(sizeof(T)))
    {
        if constexpr (std::is_signed_v<T>)
        {
            _kind = Kind::Signed;
            _signed = static_cast<std::int64_t>(value);
        }
        else
        {
            _kind = Kind::Unsigned;
            _unsigned = static_cast<std::uint64_t>(value);
        }
    }
    FormatArg(float value) : _kind(Kind::Float), _float(value) {}
    FormatArg(double value) : _kind(Kind::Double), _double(value) {}
    FormatArg(bool value) : _kind(Kind::Bool), _bool(value) {}
    FormatArg(char value) : _kind(Kind::Char), _char(value) {}
    /// A null pointer formats as "" (as .NET's null).
    FormatArg(const char* value) : _kind(Kind::Text), _text(value != nullptr ? value : "") {}
    FormatArg(std::string_view value) : _kind(Kind::Text), _text(value) {}
    FormatArg(const std::string& value) : _kind(Kind::Text), _text(value) {}
    FormatArg(engine::DateTime value) : _kind(Kind::DateTime), _dateTime(value) {}
    FormatArg(engine::TimeSpan value) : _kind(Kind::TimeSpan), _timeSpan(value) {}
    template <HasToString T>
    requires(!std::same_as<T, engine::DateTime> && !std::same_as<T, std::string>) FormatArg(const T& value)
        : _kind(Kind::Text), _owned(value.ToString()), _ownsText(true)
    {
    }
    /// Pointers other than C strings would silently turn into bool; refuse them.
    template <typename T>
    FormatArg(const T*) = delete;

    Kind GetKind() const { return _kind; }
    std::int64_t SignedValue() const { return _signed; }
    std::uint64_t UnsignedValue() const { return _unsigned; }
    /// Width of the original integer type, for "X" of negative values.
    int IntegerBytes() const { return _integerBytes; }
    float FloatValue() const { return _float; }
    double DoubleValue() const { return _double; }
    bool BoolValue() const { return _bool; }
    char CharValue() const { return _char; }
    std::string_view Text() const { return _ownsText ? std::string_view(_owned) : _text; }
    engine::DateTime DateTimeValue() const { return _dateTime; }
    engine::TimeSpan TimeSpanValue() const { return _timeSpan; }

private:
    Kind _kind = Kind::Text;
    std::int64_t _signed = 0;
    std::uint64_t _unsigned = 0;
    int _integerBytes = 8;
    float _float = 0.0f;
    double _double = 0.0;
    bool _bool = false;
    char _char = '\0';
    std::string_view _text;
    std::string _owned; // the text of a ToString() argument
    bool _ownsText = false;
    engine::DateTime _dateTime;
    engine::TimeSpan _timeSpan;
};

}
