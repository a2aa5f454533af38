/*
 * Reads numbers, length-prefixed strings and raw bytes from a byte sequence, moving _position
 * forward. The fixed-width reads go through ReadLittleEndian, whose unsigned 64-bit result the
 * callers narrow or reinterpret. A read that runs short or meets a bad format throws with
 * _position back where that read began.
 */
#include "foundation/saves/BinaryReader.h"

#include <bit>
#include <string>

namespace snowsling
{

// Called before anything is consumed, so a failed check leaves the position alone. Comparing count
// with what remains, instead of adding it to _position, avoids overflow for a huge count.
void BinaryReader::Require(std::size_t count) const
{
    if (count > Remaining())
        throw EndOfStreamError("Unable to read beyond the end of the stream: " + std::to_string(count) +
                               " bytes needed at offset " + std::to_string(_position) + ", " +
                               std::to_string(Remaining()) + " left");
}

std::uint64_t BinaryReader::ReadLittleEndian(int byteCount)
{
    Require(static_cast<std::size_t>(byteCount));
    std::uint64_t value = 0;
    // Lowest byte first, whatever the machine's own order: bytes 34 12 give 0x34 | 0x12 << 8 =
    // 0x1234. Each byte is widened before the shift, which reaches 56 for the eighth.
    for (int i = 0; i < byteCount; ++i)
        value |= std::uint64_t{_bytes[_position + static_cast<std::size_t>(i)]} << (8 * i);
    _position += static_cast<std::size_t>(byteCount);
    return value;
}

bool BinaryReader::ReadBoolean()
{
    // Any non-zero byte counts as true, not just 1.
    return ReadLittleEndian(1) != 0;
}
std::uint8_t BinaryReader::ReadByte()
{
    return static_cast<std::uint8_t>(ReadLittleEndian(1));
}
std::int8_t BinaryReader::ReadSByte()
{
    return static_cast<std::int8_t>(ReadLittleEndian(1));
}
std::int16_t BinaryReader::ReadInt16()
{
    // The cast keeps the bit pattern, so bytes FF FF give -1.
    return static_cast<std::int16_t>(ReadLittleEndian(2));
}
std::uint16_t BinaryReader::ReadUInt16()
{
    return static_cast<std::uint16_t>(ReadLittleEndian(2));
}
std::int32_t BinaryReader::ReadInt32()
{
    return static_cast<std::int32_t>(ReadLittleEndian(4));
}
std::uint32_t BinaryReader::ReadUInt32()
{
    return static_cast<std::uint32_t>(ReadLittleEndian(4));
}
std::int64_t BinaryReader::ReadInt64()
{
    return static_cast<std::int64_t>(ReadLittleEndian(8));
}
std::uint64_t BinaryReader::ReadUInt64()
{
    return ReadLittleEndian(8);
}
float BinaryReader::ReadSingle()
{
    // Reinterprets the bits; a plain cast would convert the integer's numeric value. The pattern
    // 0x3F800000 gives 1.0f.
    return std::bit_cast<float>(static_cast<std::uint32_t>(ReadLittleEndian(4)));
}
double BinaryReader::ReadDouble()
{
    return std::bit_cast<double>(ReadLittleEndian(8));
}

// Each byte carries seven bits, lowest group first, and its top bit says that another follows. AC
// 02 gives 0x2C + (2 << 7) = 44 + 256 = 300. A negative value takes all five bytes.
std::int32_t BinaryReader::Read7BitEncodedInt()
{
    const std::size_t start = _position;
    std::uint32_t value = 0;
    for (int shift = 0; shift < 35; shift += 7)
    {
        if (Remaining() == 0)
        {
            _position = start;
            throw EndOfStreamError(
                "Unable to read beyond the end of the stream: 7-bit encoded integer cut short at offset " +
                std::to_string(start));
        }
        const std::uint8_t byte = _bytes[_position++];
        // Four bytes have supplied 28 bits, so the fifth may add only 4. A larger one would
        // overflow 32 bits or, with its top bit set, ask for a sixth.
        if (shift == 28 && byte > 0x0F)
        {
            _position = start;
            throw BinaryFormatError("Too many bytes in what should have been a 7-bit encoded integer");
        }
        value |= std::uint32_t{byte & 0x7Fu} << shift;
        if ((byte & 0x80) == 0)
            return static_cast<std::int32_t>(value);
    }
    return static_cast<std::int32_t>(value); // unreachable: the fifth byte is at most 0x0F
}

std::string BinaryReader::ReadString()
{
    const std::size_t start = _position;
    const std::int32_t length = Read7BitEncodedInt();
    // Must come before the cast to size_t below, which would turn a negative length into a huge
    // one.
    if (length < 0)
    {
        _position = start;
        throw BinaryFormatError("Invalid string length " + std::to_string(length));
    }
    // Checked before the string is built, so a corrupt length cannot request more memory than the
    // input holds.
    if (static_cast<std::size_t>(length) > Remaining())
    {
        // Kept for the message, which gives the offset after the prefix although the reader
        // returns to before it.
        const std::size_t prefixEnd = _position;
        _position = start;
        throw EndOfStreamError("Unable to read beyond the end of the stream: string of " +
                               std::to_string(length) + " bytes at offset " + std::to_string(prefixEnd) +
                               ", " + std::to_string(_bytes.size() - prefixEnd) + " left");
    }
    // The length counts bytes, not characters; they are copied unchanged, embedded zeros included,
    // with no check of the text encoding.
    std::string value(reinterpret_cast<const char*>(_bytes.data() + _position),
                      static_cast<std::size_t>(length));
    _position += static_cast<std::size_t>(length);
    return value;
}

std::vector<std::uint8_t> BinaryReader::ReadBytes(std::size_t count)
{
    // Keeps the iterators below within the data; a count of 0 passes even at the end and gives an
    // empty vector.
    Require(count);
    std::vector<std::uint8_t> bytes(_bytes.begin() + static_cast<std::ptrdiff_t>(_position),
                                    _bytes.begin() + static_cast<std::ptrdiff_t>(_position + count));
    _position += count;
    return bytes;
}

}
