#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace snowsling
{

/// The bytes do not hold what was asked for (a bad length prefix, a negative string length).
class BinaryFormatError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// A read needed more bytes than are left. Thrown before anything is allocated for the value.
class EndOfStreamError : public BinaryFormatError
{
public:
    using BinaryFormatError::BinaryFormatError;
};

/// Reads the layout BinaryWriter writes, front to back. A failed read throws and leaves the
/// position where it was.
class BinaryReader
{
public:
    /// Not owned: `bytes` must outlive the reader.
    explicit BinaryReader(std::span<const std::uint8_t> bytes) : _bytes(bytes) {}

    /// Any non-zero byte reads as true, as .NET reads it.
    bool ReadBoolean();
    std::uint8_t ReadByte();
    std::int8_t ReadSByte();
    std::int16_t ReadInt16();
    std::uint16_t ReadUInt16();
    std::int32_t ReadInt32();
    std::uint32_t ReadUInt32();
    std::int64_t ReadInt64();
    std::uint64_t ReadUInt64();
    float ReadSingle();
    double ReadDouble();
    /// The UTF-8 bytes as stored (not validated). A length past the bytes left throws
    /// EndOfStreamError; a negative one BinaryFormatError.
    std::string ReadString();
    std::vector<std::uint8_t> ReadBytes(std::size_t count);
    /// At most five bytes; a fifth byte above 0x0F (more than 32 bits) throws BinaryFormatError.
    std::int32_t Read7BitEncodedInt();

    std::size_t Position() const { return _position; }
    std::size_t Remaining() const { return _bytes.size() - _position; }

private:
    void Require(std::size_t count) const;
    std::uint64_t ReadLittleEndian(int byteCount);

    std::span<const std::uint8_t> _bytes;
    std::size_t _position = 0;
};

}
