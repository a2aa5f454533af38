/*
 * Implements a variant value and an insertion-ordered map that can contain each other. Copying a
 * value clones the list or map behind its pointer, and the elements are cloned through the same
 * copy constructor, so nesting of any depth is duplicated; a move hands the pointer over instead.
 * Map lookup is a linear scan, and insertion goes through operator[], which appends an entry only
 * when the scan finds no such key.
 */
#include "kit/Value.h"

#include "engine/core/Debug.h"

namespace kit
{

namespace
{

// Lists and maps live behind shared pointers only so Value can nest; a copy must never share them.
Value::Storage DeepCopy(const Value::Storage& storage)
{
    // A moved-from list or map holds no pointer; it copies as null.
    if (const auto* list = std::get_if<std::shared_ptr<ValueList>>(&storage))
        return *list ? Value::Storage(std::make_shared<ValueList>(**list)) : Value::Storage();
    if (const auto* map = std::get_if<std::shared_ptr<ValueMap>>(&storage))
        return *map ? Value::Storage(std::make_shared<ValueMap>(**map)) : Value::Storage();
    return storage;
}

}

// A repeated key keeps its first position and takes its last value: a=1, b=2, a=3 becomes a=3,
// b=2.
ValueMap::ValueMap(std::initializer_list<Entry> entries)
{
    _entries.reserve(entries.size());
    for (const Entry& entry : entries)
        Set(entry.first, entry.second);
}

// The reference points into the entry vector, so adding or removing a key can invalidate it.
Value& ValueMap::operator[](std::string_view key)
{
    if (Value* found = Find(key))
        return *found;
    _entries.emplace_back(std::string(key), Value());
    return _entries.back().second;
}

void ValueMap::Set(std::string_view key, Value value)
{
    (*this)[key] = std::move(value);
}

const Value* ValueMap::Find(std::string_view key) const
{
    for (const Entry& entry : _entries)
    {
        if (entry.first == key)
            return &entry.second;
    }
    return nullptr;
}

Value* ValueMap::Find(std::string_view key)
{
    // Reuses the const scan; casting const away is valid because this map is not const here.
    return const_cast<Value*>(std::as_const(*this).Find(key));
}

bool ValueMap::Remove(std::string_view key)
{
    return std::erase_if(_entries, [&](const Entry& entry) { return entry.first == key; }) > 0;
}

bool operator==(const ValueMap& a, const ValueMap& b)
{
    // Compares entry by entry, so the same pairs in another order are unequal.
    return a._entries == b._entries;
}

Value::Value(ValueList list) : _storage(std::make_shared<ValueList>(std::move(list))) {}

Value::Value(ValueMap map) : _storage(std::make_shared<ValueMap>(std::move(map))) {}

Value Value::Enum(std::string name)
{
    Value value;
    value._storage = EnumName{std::move(name)};
    return value;
}

Value::Value(const Value& other) : _storage(DeepCopy(other._storage)) {}

Value& Value::operator=(const Value& other)
{
    // The deep copy is finished before the old storage is released, so a value can be assigned an
    // element of its own list or map.
    if (this != &other)
        _storage = DeepCopy(other._storage);
    return *this;
}

bool Value::IsNumber() const
{
    return std::holds_alternative<float>(_storage) || std::holds_alternative<double>(_storage);
}

bool Value::AsBool() const
{
    ENGINE_ASSERT_MSG(IsBool(), "Value is not a boolean");
    return std::get<bool>(_storage);
}

std::int64_t Value::AsInt() const
{
    ENGINE_ASSERT_MSG(IsInt(), "Value is not an integer");
    return std::get<std::int64_t>(_storage);
}

double Value::AsDouble() const
{
    // Integers beyond 2^53 may be rounded: 9007199254740993 becomes 9007199254740992.
    if (const auto* i = std::get_if<std::int64_t>(&_storage))
        return static_cast<double>(*i);
    // Widening keeps the float's exact value, so 0.1f does not come back equal to the double 0.1.
    if (const auto* f = std::get_if<float>(&_storage))
        return *f;
    ENGINE_ASSERT_MSG(std::holds_alternative<double>(_storage), "Value is not a number");
    return std::get<double>(_storage);
}

const std::string& Value::AsString() const
{
    // Checked first because IsString is false for an enumeration value, which would trip the
    // assertion below.
    if (const auto* e = std::get_if<EnumName>(&_storage))
        return e->name;
    ENGINE_ASSERT_MSG(IsString(), "Value is not a text");
    return std::get<std::string>(_storage);
}

const ValueList& Value::AsList() const
{
    ENGINE_ASSERT_MSG(IsList(), "Value is not a list");
    return *std::get<std::shared_ptr<ValueList>>(_storage);
}

const ValueMap& Value::AsMap() const
{
    ENGINE_ASSERT_MSG(IsMap(), "Value is not a map");
    return *std::get<std::shared_ptr<ValueMap>>(_storage);
}

ValueList& Value::AsList()
{
    return const_cast<ValueList&>(std::as_const(*this).AsList());
}

ValueMap& Value::AsMap()
{
    return const_cast<ValueMap&>(std::as_const(*this).AsMap());
}

bool operator==(const Value& a, const Value& b)
{
    // The kind must match before the contents count: integer 1 differs from double 1.0, float 1
    // from double 1, and an enumeration name from the same plain text.
    if (a._storage.index() != b._storage.index())
        return false;
    // Comparing the shared pointers alone would compare addresses, and copies have different ones.
    // Two null pointers, as moved-from values hold, are equal; one null and one set are not.
    const auto samePointees = [](const auto& x, const auto& y) { return x == y || (x && y && *x == *y); };
    if (const auto* list = std::get_if<std::shared_ptr<ValueList>>(&a._storage))
        return samePointees(*list, std::get<std::shared_ptr<ValueList>>(b._storage));
    if (const auto* map = std::get_if<std::shared_ptr<ValueMap>>(&a._storage))
        return samePointees(*map, std::get<std::shared_ptr<ValueMap>>(b._storage));
    return a._storage == b._storage;
}

}
