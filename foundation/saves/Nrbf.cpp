/*
 * Writes and reads an array of timers as a stream of tagged binary records. WriteTimers puts out a
 * header, a library, the array with references in its slots, then the timer objects and an end
 * record. ReadTimers hands the bytes to StreamParser, which collects slots, class layouts and
 * objects by id and joins them only after the end record, because a reference may come before its
 * object. ByteWriter and ByteReader handle the primitive values, and kFields describes the class
 * for both directions. Malformed input ends in an NrbfError.
 */
#include "foundation/saves/Nrbf.h"

#include <array>
#include <bit>
#include <limits>
#include <map>
#include <set>
#include <utility>
#include <variant>

namespace snowsling
{

namespace
{

// Record types.
constexpr std::uint8_t kSerializedStreamHeader = 0;
constexpr std::uint8_t kClassWithId = 1;
constexpr std::uint8_t kClassWithMembersAndTypes = 5;
constexpr std::uint8_t kBinaryObjectString = 6;
constexpr std::uint8_t kBinaryArray = 7;
constexpr std::uint8_t kMemberReference = 9;
constexpr std::uint8_t kObjectNull = 10;
constexpr std::uint8_t kMessageEnd = 11;
constexpr std::uint8_t kBinaryLibrary = 12;
constexpr std::uint8_t kObjectNullMultiple256 = 13;
constexpr std::uint8_t kObjectNullMultiple = 14;

// Member and element types.
constexpr std::uint8_t kTypePrimitive = 0;
constexpr std::uint8_t kTypeString = 1;
constexpr std::uint8_t kTypeClass = 4;

// Primitive types.
constexpr std::uint8_t kPrimitiveBoolean = 1;
constexpr std::uint8_t kPrimitiveSingle = 11;
constexpr std::uint8_t kPrimitiveDateTime = 13;

constexpr std::uint8_t kArraySingle = 0;

// Ids the writer hands out: the array takes 1, the library 2, and the timer in slot i takes 3 + i.
constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kHeaderId = -1;
constexpr std::int32_t kLibraryId = 2;
constexpr std::int32_t kFirstTimerId = 3;

// The low 62 bits of a stored date are its ticks; the top two hold the kind.
constexpr std::uint64_t kTicksMask = (std::uint64_t{1} << 62) - 1;

// The values are indexes into kFields: ReadLayout casts a matched index straight to Field, so both
// must keep the same order.
enum class Field
{
    Key,
    StartDateTime,
    Duration,
    TargetDateTime,
    IsCompleted,
    IsPaused
};

constexpr std::size_t kFieldCount = 6;

// One member of the timer class as the stream describes it. WriteTimers emits these descriptions,
// and ReadLayout compares against them.
struct FieldInfo
{
    std::string_view name;
    std::uint8_t type;
    std::uint8_t primitive; // for kTypePrimitive
};

// The members in the order the writer lays them out.
constexpr std::array<FieldInfo, kFieldCount> kFields{{
    {"key", kTypeString, 0},
    {"startDateTime", kTypePrimitive, kPrimitiveDateTime},
    {"duration", kTypePrimitive, kPrimitiveSingle},
    {"TargetDateTime", kTypePrimitive, kPrimitiveDateTime},
    {"_isCompleted", kTypePrimitive, kPrimitiveBoolean},
    {"_isPaused", kTypePrimitive, kPrimitiveBoolean},
}};

// Builds the stream in memory, with multi-byte numbers in little-endian order. Signed values are
// cast to unsigned of the same width first, so sign extension cannot leak into the bytes.
class ByteWriter
{
public:
    void U8(std::uint8_t value) { _bytes.push_back(value); }
    void I32(std::int32_t value) { Raw(static_cast<std::uint32_t>(value), 4); }
    void I64(std::int64_t value) { Raw(static_cast<std::uint64_t>(value), 8); }
    void F32(float value) { Raw(std::bit_cast<std::uint32_t>(value), 4); }

    /// UTF-8 bytes after their count in 7-bit groups, low group first, high bit = more follow.
    void String(std::string_view text)
    {
        if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
            throw NrbfError("a text of " + std::to_string(text.size()) + " bytes is too long to store");
        auto length = static_cast<std::uint32_t>(text.size());
        // Emits seven bits per round until fewer than eight remain: a length of 200 becomes 0xC8,
        // 0x01.
        while (length >= 0x80)
        {
            U8(static_cast<std::uint8_t>(length | 0x80));
            length >>= 7;
        }
        U8(static_cast<std::uint8_t>(length));
        _bytes.insert(_bytes.end(), text.begin(), text.end());
    }

    // Packs the kind into the two bits above the ticks: 0 unspecified, 1 UTC, 2 local. A local
    // date therefore sets the top bit and is stored as a negative number.
    void DateTime(engine::DateTime value)
    {
        std::uint64_t kind = 0;
        if (value.Kind() == engine::DateTimeKind::Utc)
            kind = 1;
        else if (value.Kind() == engine::DateTimeKind::Local)
            kind = 2;
        I64(static_cast<std::int64_t>(static_cast<std::uint64_t>(value.Ticks()) | (kind << 62)));
    }

    std::vector<std::uint8_t> Take() { return std::move(_bytes); }

private:
    void Raw(std::uint64_t value, int count)
    {
        for (int i = 0; i < count; ++i)
            _bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }

    std::vector<std::uint8_t> _bytes;
};

// Picks the shortest record for a run of empty slots: one byte for a single null, two bytes for 2
// to 255, five bytes from 256 up. The count must be positive; callers check that first.
void WriteNulls(ByteWriter& out, std::int32_t count)
{
    if (count == 1)
    {
        out.U8(kObjectNull);
    }
    else if (count < 256)
    {
        out.U8(kObjectNullMultiple256);
        out.U8(static_cast<std::uint8_t>(count));
    }
    else
    {
        out.U8(kObjectNullMultiple);
        out.I32(count);
    }
}

// Reads primitive values front to back. The `what` arguments only name the value in error
// messages. Each read checks the bytes left before it takes them, so a short stream throws instead
// of reading past the span.
class ByteReader
{
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : _bytes(bytes) {}

    std::size_t Remaining() const { return _bytes.size() - _position; }
    std::size_t Position() const { return _position; }

    std::uint8_t U8(const char* what)
    {
        Need(1, what);
        return _bytes[_position++];
    }

    std::int32_t I32(const char* what) { return static_cast<std::int32_t>(Raw(4, what)); }
    std::int64_t I64(const char* what) { return static_cast<std::int64_t>(Raw(8, what)); }
    float F32(const char* what) { return std::bit_cast<float>(static_cast<std::uint32_t>(Raw(4, what))); }

    // For lengths and counts: refusing negatives here lets callers cast the result to size_t.
    std::int32_t Count(const char* what)
    {
        const std::int32_t value = I32(what);
        if (value < 0)
            Fail(std::string("negative ") + what + " " + std::to_string(value));
        return value;
    }

    std::string String(const char* what)
    {
        std::uint32_t length = 0;
        for (int shift = 0;; shift += 7)
        {
            const std::uint8_t part = U8(what);
            // The fifth byte may add only three bits, 28 + 3 = 31, which keeps the length within a
            // positive int32. The test also refuses a fifth byte with its high bit set, so the
            // loop cannot go on to a sixth.
            if (shift == 28 && part > 0x07)
                Fail(std::string("bad length prefix of ") + what);
            length |= static_cast<std::uint32_t>(part & 0x7F) << shift;
            if ((part & 0x80) == 0)
                break;
        }
        // Checked before the string is built, so a huge false length throws without allocating
        // that much.
        Need(length, what);
        std::string text(reinterpret_cast<const char*>(_bytes.data() + _position), length);
        _position += length;
        return text;
    }

    // Undoes ByteWriter::DateTime. Ticks are range-checked before the DateTime is constructed, and
    // kinds 2 and 3 both read as local.
    engine::DateTime DateTime(const char* what)
    {
        const auto raw = static_cast<std::uint64_t>(I64(what));
        const auto ticks = static_cast<std::int64_t>(raw & kTicksMask);
        if (ticks > engine::DateTime::MaxTicks)
            Fail(std::string(what) + " holds ticks out of range");
        const std::uint64_t kind = raw >> 62;
        const engine::DateTimeKind dateKind = kind == 0   ? engine::DateTimeKind::Unspecified
                                              : kind == 1 ? engine::DateTimeKind::Utc
                                                          : engine::DateTimeKind::Local;
        return engine::DateTime(ticks, dateKind);
    }

    // Accepts only 0 and 1; any other byte is treated as corrupt data.
    bool Boolean(const char* what)
    {
        const std::uint8_t value = U8(what);
        if (value > 1)
            Fail(std::string(what) + " is not a boolean (" + std::to_string(value) + ")");
        return value == 1;
    }

    // The reported offset is the current position. For a value that was read and then rejected,
    // that is just after the value; when bytes run out, it is where the failed read began.
    [[noreturn]] void Fail(const std::string& message) const
    {
        throw NrbfError(message + " at byte " + std::to_string(_position));
    }

private:
    void Need(std::size_t count, const char* what) const
    {
        // Compares with the bytes left instead of adding to the position, so a large count cannot
        // wrap around.
        if (count > Remaining())
            Fail(std::string("the stream ends inside ") + what);
    }

    std::uint64_t Raw(int count, const char* what)
    {
        Need(static_cast<std::size_t>(count), what);
        std::uint64_t value = 0;
        for (int i = 0; i < count; ++i)
            value |= static_cast<std::uint64_t>(_bytes[_position + i]) << (8 * i);
        _position += static_cast<std::size_t>(count);
        return value;
    }

    std::span<const std::uint8_t> _bytes;
    std::size_t _position = 0;
};

/// What a parsed timer object holds: the values, and its key as a reference to a string
/// object (resolved once the whole stream is read, since the string may come later).
struct TimerObject
{
    NrbfTimerRecord values;
    // Empty when the stream holds a null key, which Resolve rejects if a slot uses the timer.
    std::optional<std::int32_t> keyId;
};

struct StringObject
{
    std::string value;
};

using StreamObject = std::variant<TimerObject, StringObject>;

/// For each position in a class layout, the field stored there.
using Layout = std::array<Field, kFieldCount>;

// Parses one stream in a single pass, then resolves references. The members gather state during
// Parse, so an instance serves for one call.
class StreamParser
{
public:
    explicit StreamParser(std::span<const std::uint8_t> bytes) : _in(bytes) {}

    // Handles records in whatever order they come until the end record. Order matters only where a
    // record needs an earlier one: a class needs its library, and kClassWithId needs the layout it
    // names.
    NrbfTimerArray Parse()
    {
        ReadHeader();
        for (;;)
        {
            const std::uint8_t type = _in.U8("a record type");
            if (type == kMessageEnd)
                break;
            switch (type)
            {
            case kBinaryLibrary:
                ReadLibrary();
                break;
            case kBinaryArray:
                ReadArray();
                break;
            case kClassWithMembersAndTypes:
            // Timers may stand on their own here or directly inside an array slot; both ways lead
            // to ReadTimer.
            case kClassWithId:
                ReadTimer(type);
                break;
            case kBinaryObjectString:
                ReadStringObject();
                break;
            default:
                _in.Fail("unexpected record type " + std::to_string(type));
            }
        }
        // The end record has to be the last byte, so trailing data fails the read.
        if (_in.Remaining() != 0)
            _in.Fail(std::to_string(_in.Remaining()) + " bytes after the end record");
        if (!_haveArray)
            _in.Fail("no timer array in the stream");
        return Resolve();
    }

private:
    enum class SlotKind
    {
        Null,
        Reference
    };

    void ReadHeader()
    {
        if (_in.U8("the header") != kSerializedStreamHeader)
            _in.Fail("the stream does not start with a header record");
        // Kept for ReadArray, which requires the array to carry this id. The header id that
        // follows is read only to move past it.
        _rootId = _in.I32("the root id");
        _in.I32("the header id");
        const std::int32_t major = _in.I32("the major version");
        const std::int32_t minor = _in.I32("the minor version");
        if (major != 1 || minor != 0)
            _in.Fail("unsupported version " + std::to_string(major) + "." + std::to_string(minor));
    }

    void ReadLibrary()
    {
        const std::int32_t id = _in.I32("a library id");
        // The name is consumed but not compared; later records refer to the library by its id
        // alone.
        _in.String("a library name");
        if (!_libraries.insert(id).second)
            _in.Fail("library id " + std::to_string(id) + " appears twice");
    }

    void RequireLibrary(std::int32_t id)
    {
        if (!_libraries.contains(id))
            _in.Fail("unknown library id " + std::to_string(id));
    }

    void RequireClassName(const std::string& name)
    {
        if (name != Nrbf::kClassName)
            _in.Fail("unexpected class \"" + name + "\"");
    }

    // Reads the array's description and its slots. A slot ends up as a null or an object id; the
    // ids are not looked up here, since their objects may still follow.
    void ReadArray()
    {
        if (_haveArray)
            _in.Fail("a second array");
        // Set together with the id so that AddObject can refuse a later object with the array's
        // id. Objects read earlier are covered by the lookup below.
        _haveArray = true;
        _arrayId = _in.I32("the array id");
        if (_arrayId != _rootId)
            _in.Fail("the array is not the root object");
        if (_objects.contains(_arrayId))
            _in.Fail("object id " + std::to_string(_arrayId) + " appears twice");
        if (_in.U8("the array type") != kArraySingle)
            _in.Fail("the array is not single-dimension");
        if (_in.I32("the array rank") != 1)
            _in.Fail("the array rank is not 1");
        const std::int32_t length = _in.Count("array length");
        // Every slot takes at least one byte, so a longer array cannot be whole.
        if (static_cast<std::size_t>(length) > _in.Remaining())
            _in.Fail("array length " + std::to_string(length) + " exceeds the bytes left");
        if (_in.U8("the element type") != kTypeClass)
            _in.Fail("the array elements are not of a class");
        RequireClassName(_in.String("the element class name"));
        RequireLibrary(_in.I32("the element library id"));

        _slots.reserve(static_cast<std::size_t>(length));
        // Counts filled slots, not records: a null run fills several at once, while a library
        // record fills none.
        while (_slots.size() < static_cast<std::size_t>(length))
        {
            const std::size_t left = static_cast<std::size_t>(length) - _slots.size();
            const std::uint8_t type = _in.U8("an array slot");
            switch (type)
            {
            case kMemberReference:
                _slots.push_back({SlotKind::Reference, _in.I32("a member reference")});
                break;
            case kObjectNull:
                _slots.push_back({SlotKind::Null, 0});
                break;
            case kObjectNullMultiple256:
            case kObjectNullMultiple:
            {
                // The two run records differ only in the width of their count, one byte or four.
                const std::int32_t count = type == kObjectNullMultiple256
                                               ? static_cast<std::int32_t>(_in.U8("a null count"))
                                               : _in.Count("null count");
                // A run may not spill over the end: with length 5 and 3 slots filled, a count of 3
                // fails because only 2 are left. A zero count is refused because it would fill
                // nothing.
                if (count == 0 || static_cast<std::size_t>(count) > left)
                    _in.Fail("null count " + std::to_string(count) + " does not fit the array");
                _slots.insert(_slots.end(), static_cast<std::size_t>(count), Slot{SlotKind::Null, 0});
                break;
            }
            case kClassWithMembersAndTypes:
            case kClassWithId:
                // An inline timer is stored by ReadTimer like any other, so its slot keeps just
                // the id and Resolve needs no separate case.
                _slots.push_back({SlotKind::Reference, ReadTimer(type)});
                break;
            case kBinaryLibrary:
                // A library may be announced right before the first object that needs it.
                ReadLibrary();
                break;
            default:
                _in.Fail("unexpected record type " + std::to_string(type) + " in an array slot");
            }
        }
    }

    /// Reads a timer object (after its record type) and returns its id.
    std::int32_t ReadTimer(std::uint8_t type)
    {
        const std::int32_t id = _in.I32("an object id");
        // Points into _layouts. Map elements stay in place when others are added, so the pointer
        // remains valid while the values are read.
        const Layout* layout = nullptr;
        if (type == kClassWithMembersAndTypes)
        {
            layout = &ReadLayout(id);
        }
        else
        {
            // This record carries no member list; it names the object whose record defined the
            // layout, and that one must already have been read.
            const std::int32_t metadataId = _in.I32("a metadata id");
            const auto found = _layouts.find(metadataId);
            if (found == _layouts.end())
                _in.Fail("unknown metadata id " + std::to_string(metadataId));
            layout = &found->second;
        }

        TimerObject timer;
        // Values follow the member order the stream declared, which need not be that of kFields.
        for (Field field : *layout)
        {
            NrbfTimerRecord& v = timer.values;
            switch (field)
            {
            case Field::Key:
                timer.keyId = ReadKeyValue();
                break;
            case Field::StartDateTime:
                v.startDateTime = _in.DateTime("startDateTime");
                break;
            case Field::Duration:
                v.duration = _in.F32("duration");
                break;
            case Field::TargetDateTime:
                v.targetDateTime = _in.DateTime("TargetDateTime");
                break;
            case Field::IsCompleted:
                v.isCompleted = _in.Boolean("_isCompleted");
                break;
            case Field::IsPaused:
                v.isPaused = _in.Boolean("_isPaused");
                break;
            }
        }
        // Added only after all values have been read, so _objects never holds a half-read timer.
        AddObject(id, std::move(timer));
        return id;
    }

    // Reads a class description: all names, then all member types, then the primitive types, then
    // the library id. The result is stored under the id of the object it came with, for later
    // kClassWithId records.
    const Layout& ReadLayout(std::int32_t id)
    {
        RequireClassName(_in.String("a class name"));
        const std::int32_t count = _in.Count("member count");
        if (count != static_cast<std::int32_t>(kFieldCount))
            _in.Fail("the class has " + std::to_string(count) + " members, not " +
                     std::to_string(kFieldCount));

        Layout layout{};
        std::array<bool, kFieldCount> seen{};
        for (std::size_t position = 0; position < kFieldCount; ++position)
        {
            const std::string name = _in.String("a member name");
            // Looks the name up in kFields. If "duration" comes first in the stream, field stops
            // at 2 and layout[0] becomes Field::Duration.
            std::size_t field = 0;
            while (field < kFieldCount && kFields[field].name != name)
                ++field;
            if (field == kFieldCount)
                _in.Fail("unknown member \"" + name + "\"");
            // With exactly six members, no unknown names and no repeats, every field is sure to be
            // present.
            if (seen[field])
                _in.Fail("member \"" + name + "\" appears twice");
            seen[field] = true;
            layout[position] = static_cast<Field>(field);
        }
        for (std::size_t position = 0; position < kFieldCount; ++position)
        {
            // Types come in stream order, so the expected one is found through the layout and not
            // by position in kFields.
            const FieldInfo& expected = kFields[static_cast<std::size_t>(layout[position])];
            if (_in.U8("a member type") != expected.type)
                _in.Fail("member \"" + std::string(expected.name) + "\" has the wrong type");
        }
        // Additional type information follows for the primitive members only.
        for (std::size_t position = 0; position < kFieldCount; ++position)
        {
            const FieldInfo& expected = kFields[static_cast<std::size_t>(layout[position])];
            // The left side must be tested first: for the string member no byte is stored, and
            // reading one would shift everything after it.
            if (expected.type == kTypePrimitive && _in.U8("a primitive type") != expected.primitive)
                _in.Fail("member \"" + std::string(expected.name) + "\" has the wrong primitive type");
        }
        RequireLibrary(_in.I32("the class library id"));

        if (_layouts.contains(id))
            _in.Fail("object id " + std::to_string(id) + " appears twice");
        return _layouts.emplace(id, layout).first->second;
    }

    /// The key's string object id, or empty for a null key.
    std::optional<std::int32_t> ReadKeyValue()
    {
        // An inline string is registered as an object and yields its id, so Resolve treats it the
        // same as a reference to a string elsewhere.
        const std::uint8_t type = _in.U8("the key");
        switch (type)
        {
        case kBinaryObjectString:
            return ReadStringObject();
        case kMemberReference:
            return _in.I32("a member reference");
        case kObjectNull:
            return std::nullopt;
        default:
            _in.Fail("unexpected record type " + std::to_string(type) + " for the key");
        }
    }

    // Serves both top-level strings and inline keys. The id comes before the text in the stream,
    // hence the separate statement.
    std::int32_t ReadStringObject()
    {
        const std::int32_t id = _in.I32("a string id");
        AddObject(id, StringObject{_in.String("a string")});
        return id;
    }

    void AddObject(std::int32_t id, StreamObject object)
    {
        // The array is not kept in _objects, so its id needs its own test. _haveArray matters
        // because _arrayId is 0 until the array is read, and an earlier object may have id 0.
        if (id == _arrayId && _haveArray)
            _in.Fail("object id " + std::to_string(id) + " appears twice");
        if (!_objects.emplace(id, std::move(object)).second)
            _in.Fail("object id " + std::to_string(id) + " appears twice");
    }

    // Turns slots into records once every object is known. Each slot adds exactly one entry, so
    // the result keeps the array's length and order, and result.size() is the slot number in the
    // error. Objects that no slot refers to are ignored.
    NrbfTimerArray Resolve()
    {
        NrbfTimerArray result;
        result.reserve(_slots.size());
        for (const Slot& slot : _slots)
        {
            if (slot.kind == SlotKind::Null)
            {
                // Adds an empty entry, which stands for a null slot.
                result.emplace_back();
                continue;
            }
            const auto found = _objects.find(slot.id);
            if (found == _objects.end() || !std::holds_alternative<TimerObject>(found->second))
                throw NrbfError("array slot " + std::to_string(result.size()) + " refers to no timer (id " +
                                std::to_string(slot.id) + ")");
            const TimerObject& timer = std::get<TimerObject>(found->second);
            if (!timer.keyId)
                throw NrbfError("timer " + std::to_string(slot.id) + " has no key");
            const auto key = _objects.find(*timer.keyId);
            if (key == _objects.end() || !std::holds_alternative<StringObject>(key->second))
                throw NrbfError("the key of timer " + std::to_string(slot.id) + " refers to no string (id " +
                                std::to_string(*timer.keyId) + ")");
            // A copy, because several slots may refer to the same timer; each gets its own record.
            NrbfTimerRecord record = timer.values;
            record.key = std::get<StringObject>(key->second).value;
            result.push_back(std::move(record));
        }
        return result;
    }

    // The id has meaning only for a Reference; null slots carry 0.
    struct Slot
    {
        SlotKind kind;
        std::int32_t id;
    };

    ByteReader _in;
    std::int32_t _rootId = 0;
    std::int32_t _arrayId = 0;
    bool _haveArray = false;
    std::vector<Slot> _slots;
    // Keyed by the id of the timer object whose record defined the layout.
    std::map<std::int32_t, Layout> _layouts;
    std::map<std::int32_t, StreamObject> _objects;
    std::set<std::int32_t> _libraries;
};

}

// Builds the whole stream in memory. Slots hold only references, and the timers follow in the same
// order.
std::vector<std::uint8_t> Nrbf::WriteTimers(const NrbfTimerArray& timers)
{
    // Each timer can use two ids, its own and its key's, so the count is held below half the int32
    // range. The highest possible id, 3 + 2 * count - 1, then still fits.
    if (timers.size() >
        static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max() / 2 - kFirstTimerId))
        throw NrbfError("too many timers to store");
    const auto count = static_cast<std::int32_t>(timers.size());

    ByteWriter out;
    out.U8(kSerializedStreamHeader);
    out.I32(kRootId);
    out.I32(kHeaderId);
    out.I32(1);
    out.I32(0);

    out.U8(kBinaryLibrary);
    out.I32(kLibraryId);
    out.String(kLibraryName);

    out.U8(kBinaryArray);
    out.I32(kRootId);
    out.U8(kArraySingle);
    out.I32(1);
    out.I32(count);
    out.U8(kTypeClass);
    out.String(kClassName);
    out.I32(kLibraryId);

    // Timer ids follow the slots; string ids follow the timers.
    std::int32_t nulls = 0;
    for (std::int32_t i = 0; i < count; ++i)
    {
        if (!timers[static_cast<std::size_t>(i)])
        {
            ++nulls;
            continue;
        }
        // The pending run has to go out before the reference to keep slot order, and exchange
        // resets the counter. Timer, null, null, timer gives reference 3, a run of two nulls, then
        // reference 6.
        if (nulls > 0)
            WriteNulls(out, std::exchange(nulls, 0));
        out.U8(kMemberReference);
        out.I32(kFirstTimerId + i);
    }
    // Nulls at the end of the array have no later timer to flush them.
    if (nulls > 0)
        WriteNulls(out, nulls);

    std::optional<std::int32_t> metadataId;
    // Starts past the whole range reserved for timers, including ids that null slots leave unused.
    // With four slots, timers have 3 to 6 and the first key gets 7.
    std::int32_t nextStringId = kFirstTimerId + count;
    for (std::int32_t i = 0; i < count; ++i)
    {
        const std::optional<NrbfTimerRecord>& timer = timers[static_cast<std::size_t>(i)];
        if (!timer)
            continue;
        const std::int32_t id = kFirstTimerId + i;
        // Only the first timer present carries the class description; later ones name its id and
        // go straight to their values.
        if (!metadataId)
        {
            metadataId = id;
            out.U8(kClassWithMembersAndTypes);
            out.I32(id);
            out.String(kClassName);
            out.I32(static_cast<std::int32_t>(kFieldCount));
            for (const FieldInfo& field : kFields)
                out.String(field.name);
            for (const FieldInfo& field : kFields)
                out.U8(field.type);
            for (const FieldInfo& field : kFields)
            {
                if (field.type == kTypePrimitive)
                    out.U8(field.primitive);
            }
            out.I32(kLibraryId);
        }
        else
        {
            out.U8(kClassWithId);
            out.I32(id);
            out.I32(*metadataId);
        }
        // The values have to follow the order of kFields, since that is the member order the
        // description announces.
        out.U8(kBinaryObjectString);
        out.I32(nextStringId++);
        out.String(timer->key);
        out.DateTime(timer->startDateTime);
        out.F32(timer->duration);
        out.DateTime(timer->targetDateTime);
        out.U8(timer->isCompleted ? 1 : 0);
        out.U8(timer->isPaused ? 1 : 0);
    }

    out.U8(kMessageEnd);
    return out.Take();
}

// Uses a fresh parser for each call. The records own their key text, so `bytes` is needed only
// until this returns.
NrbfTimerArray Nrbf::ReadTimers(std::span<const std::uint8_t> bytes)
{
    return StreamParser(bytes).Parse();
}

}
