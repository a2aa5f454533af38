#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace snowsling
{

/// Appends values to a byte buffer in the layout of .NET's BinaryWriter: little-endian integers,
/// IEEE 754 floats, booleans as one byte 1/0, strings as a 7-bit-group length prefix (low group
/// first, high bit set on every byte but the last) of the UTF-8 byte count, then the bytes.
class BinaryWriter
{
public:
    void WriteBoolean(bool value);
    void WriteByte(std::uint8_t value);
    void WriteSByte(std::int8_t value);
    void WriteInt16(std::int16_t value);
    void WriteUInt16(std::uint16_t value);
    void WriteInt32(std::int32_t value);
    void WriteUInt32(std::uint32_t value);
    void WriteInt64(std::int64_t value);
    void WriteUInt64(std::uint64_t value);
    void WriteSingle(float value);
    void WriteDouble(double value);
    /// `value` is taken as UTF-8 and written as is.
    void WriteString(std::string_view value);
    /// The raw bytes, without a length.
    void WriteBytes(std::span<const std::uint8_t> bytes);
    /// The length prefix form on its own; negative values take five bytes, as .NET writes them.
    void Write7BitEncodedInt(std::int32_t value);

    const std::vector<std::uint8_t>& Bytes() const { return _bytes; }
    std::vector<std::uint8_t> TakeBytes() { return std::move(_bytes); }

private:
    void WriteLittleEndian(std::uint64_t value, int byteCount);

    std::vector<std::uint8_t> _bytes;
};

}
