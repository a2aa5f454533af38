#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace kit
{

class Value;
class ValueMap;

/// A list of values, as the kit's calls take them.
using ValueList = std::vector<Value>;

// Value comes first: it holds lists and maps only by pointer, so it is complete before ValueMap's
// inline members instantiate std::pair<std::string, Value>. The other order compiles with GCC but
// not with Clang, which checks the pair's traits against the still incomplete Value.

/// One value handed to the kit: null, a boolean, an integer, a float or double, a text, an
/// enumeration value (carried by its name, written as quoted text), a list or a map.
class Value
{
public:
    /// The name of an enumeration value, kept apart from plain text so callers can tell them apart.
    struct EnumName
    {
        std::string name;
        friend bool operator==(const EnumName&, const EnumName&) = default;
    };

    using Storage = std::variant<std::monostate, bool, std::int64_t, float, double, std::string, EnumName,
                                 std::shared_ptr<ValueList>, std::shared_ptr<ValueMap>>;

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool value) : _storage(value) {}
    Value(int value) : _storage(static_cast<std::int64_t>(value)) {}
    Value(long value) : _storage(static_cast<std::int64_t>(value)) {}
    Value(long long value) : _storage(static_cast<std::int64_t>(value)) {}
    Value(unsigned value) : _storage(static_cast<std::int64_t>(value)) {}
    Value(float value) : _storage(value) {}
    Value(double value) : _storage(value) {}
    Value(std::string value) : _storage(std::move(value)) {}
    Value(std::string_view value) : _storage(std::string(value)) {}
    /// A null pointer is the null value.
    Value(const char* value)
    {
        if (value != nullptr)
            _storage = std::string(value);
    }
    Value(ValueList list);
    Value(ValueMap map);

    /// An enumeration value by its name ("PA", "purchased").
    static Value Enum(std::string name);

    Value(const Value& other);
    Value& operator=(const Value& other);
    Value(Value&&) noexcept = default;
    Value& operator=(Value&&) noexcept = default;

    bool IsNull() const { return std::holds_alternative<std::monostate>(_storage); }
    bool IsBool() const { return std::holds_alternative<bool>(_storage); }
    bool IsInt() const { return std::holds_alternative<std::int64_t>(_storage); }
    /// Float or double.
    bool IsNumber() const;
    bool IsString() const { return std::holds_alternative<std::string>(_storage); }
    bool IsEnum() const { return std::holds_alternative<EnumName>(_storage); }
    bool IsList() const { return std::holds_alternative<std::shared_ptr<ValueList>>(_storage); }
    bool IsMap() const { return std::holds_alternative<std::shared_ptr<ValueMap>>(_storage); }

    /// The held value; asking for another kind than the one held is a programmer error (asserts).
    bool AsBool() const;
    std::int64_t AsInt() const;
    /// Integers, floats and doubles as a double.
    double AsDouble() const;
    /// Text or an enumeration value's name.
    const std::string& AsString() const;
    const ValueList& AsList() const;
    const ValueMap& AsMap() const;
    ValueList& AsList();
    ValueMap& AsMap();

    const Storage& storage() const { return _storage; }

    /// Deep equality; an integer never equals a float of the same number.
    friend bool operator==(const Value& a, const Value& b);

private:
    // Lists and maps are held by pointer so Value can nest; copies are deep.
    Storage _storage;
};

/// A text-keyed map that keeps its keys in insertion order: analytics parameters go out in the
/// order the game added them. Setting a key that exists replaces its value in place.
class ValueMap
{
public:
    using Entry = std::pair<std::string, Value>;

    ValueMap() = default;
    ValueMap(std::initializer_list<Entry> entries);

    /// The value under `key`, added (as null) at the end when absent.
    Value& operator[](std::string_view key);
    /// Adds or replaces.
    void Set(std::string_view key, Value value);
    /// Null when absent.
    const Value* Find(std::string_view key) const;
    Value* Find(std::string_view key);
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    /// True when the key was there.
    bool Remove(std::string_view key);
    void Clear() { _entries.clear(); }

    std::size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }
    auto begin() { return _entries.begin(); }
    auto end() { return _entries.end(); }

    /// Same keys with equal values in the same order.
    friend bool operator==(const ValueMap&, const ValueMap&);

private:
    std::vector<Entry> _entries;
};

}
