#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace snowsling
{

/// The identifier of a popup: a string compared ordinally. The empty identifier is `None`;
/// a popup without one can still be shown by instance but not by identifier.
class PopupId
{
public:
    PopupId() = default;
    PopupId(std::string value) : _value(std::move(value)) {}
    PopupId(std::string_view value) : _value(value) {}
    PopupId(const char* value) : _value(value != nullptr ? value : "") {}

    static PopupId None() { return {}; }
    bool IsNone() const { return _value.empty(); }

    operator const std::string&() const { return _value; }
    const std::string& ToString() const { return _value; }

    friend bool operator==(const PopupId&, const PopupId&) = default;

private:
    std::string _value;
};

}

template <>
struct std::hash<snowsling::PopupId>
{
    std::size_t operator()(const snowsling::PopupId& id) const noexcept
    {
        return std::hash<std::string>{}(id.ToString());
    }
};
