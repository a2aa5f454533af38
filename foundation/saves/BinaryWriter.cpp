/*
 * Turns values into bytes at the end of one growing buffer. Multi-byte integers and floats go
 * through WriteLittleEndian as unsigned bit patterns, single bytes are pushed directly, and a
 * string is a Write7BitEncodedInt prefix followed by its bytes. Nothing in the buffer marks types
 * or field boundaries, so a reader has to ask for the same types in the same order.
 */
#include "foundation/saves/BinaryWriter.h"

#include <bit>
#include <limits>
#include <stdexcept>

namespace snowsling
{

void BinaryWriter::WriteLittleEndian(std::uint64_t value, int byteCount)
{
    for (int i = 0; i < byteCount; ++i)
        _bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void BinaryWriter::WriteBoolean(bool value)
{
    _bytes.push_back(value ? 1 : 0);
}
void BinaryWriter::WriteByte(std::uint8_t value)
{
    _bytes.push_back(value);
}
void BinaryWriter::WriteSByte(std::int8_t value)
{
    _bytes.push_back(static_cast<std::uint8_t>(value));
}
void BinaryWriter::WriteInt16(std::int16_t value)
{
    WriteLittleEndian(static_cast<std::uint16_t>(value), 2);
}
void BinaryWriter::WriteUInt16(std::uint16_t value)
{
    WriteLittleEndian(value, 2);
}
void BinaryWriter::WriteInt32(std::int32_t value)
{
    WriteLittleEndian(static_cast<std::uint32_t>(value), 4);
}
void BinaryWriter::WriteUInt32(std::uint32_t value)
{
    WriteLittleEndian(value, 4);
}
void BinaryWriter::WriteInt64(std::int64_t value)
{
    WriteLittleEndian(static_cast<std::uint64_t>(value), 8);
}
void BinaryWriter::WriteUInt64(std::uint64_t value)
{
    WriteLittleEndian(value, 8);
}
void BinaryWriter::WriteSingle(float value)
{
    WriteLittleEndian(std::bit_cast<std::uint32_t>(value), 4);
}
void BinaryWriter::WriteDouble(double value)
{
    WriteLittleEndian(std::bit_cast<std::uint64_t>(value), 8);
}

void BinaryWriter::Write7BitEncodedInt(std::int32_t value)
{
    // Unsigned, so that the shift brings in zeros and the loop also ends for negative values. 300
    // gives 0xAC (low seven bits 0x2C plus the high bit), then 0x02.
    auto remaining = static_cast<std::uint32_t>(value);
    while (remaining >= 0x80)
    {
        _bytes.push_back(static_cast<std::uint8_t>(remaining | 0x80));
        remaining >>= 7;
    }
    _bytes.push_back(static_cast<std::uint8_t>(remaining));
}

void BinaryWriter::WriteString(std::string_view value)
{
    // Checked before the prefix is written, so a refused string leaves the buffer unchanged.
    if (value.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw std::length_error("BinaryWriter: string longer than 2147483647 bytes");
    Write7BitEncodedInt(static_cast<std::int32_t>(value.size()));
    _bytes.insert(_bytes.end(), value.begin(), value.end());
}

void BinaryWriter::WriteBytes(std::span<const std::uint8_t> bytes)
{
    _bytes.insert(_bytes.end(), bytes.begin(), bytes.end());
}

}
