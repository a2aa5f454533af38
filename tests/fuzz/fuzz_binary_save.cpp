// The binary save reader (BinaryReader) under a script of reads over hostile bytes (layout in
// support/BinarySaveScript.h). Properties: a read that succeeds writes back (BinaryWriter) to the
// bytes it consumed, or, where the format allows several forms of one value (booleans, the 7-bit
// length), to bytes that read back as the same value; a read that fails throws only the reader's
// errors and leaves the position where it was, so the next read starts there.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "foundation/saves/BinaryReader.h"
#include "foundation/saves/BinaryWriter.h"
#include "tests/fuzz/support/BinarySaveScript.h"
#include "tests/fuzz/support/FuzzSession.h"

namespace
{

using snowsling::BinaryReader;
using snowsling::BinaryWriter;
using snowsling::fuzz::BinaryRead;

/// Reads one value and checks it against what the writer makes of it.
void CheckRead(BinaryReader& reader, std::span<const std::uint8_t> save, std::uint8_t step)
{
    const std::size_t before = reader.Position();
    const auto consumed = [&] { return save.subspan(before, reader.Position() - before); };
    const auto same = [&](const BinaryWriter& writer) {
        const std::span<const std::uint8_t> read = consumed();
        return std::ranges::equal(read, writer.Bytes());
    };
    BinaryWriter writer;
    switch (static_cast<BinaryRead>(step % snowsling::fuzz::kBinaryReadCount))
    {
    case BinaryRead::Boolean:
    {
        const bool value = reader.ReadBoolean();
        FUZZ_CHECK(consumed().size() == 1 && value == (consumed()[0] != 0));
        return;
    }
    case BinaryRead::Byte:
        writer.WriteByte(reader.ReadByte());
        break;
    case BinaryRead::SByte:
        writer.WriteSByte(reader.ReadSByte());
        break;
    case BinaryRead::Int16:
        writer.WriteInt16(reader.ReadInt16());
        break;
    case BinaryRead::UInt16:
        writer.WriteUInt16(reader.ReadUInt16());
        break;
    case BinaryRead::Int32:
        writer.WriteInt32(reader.ReadInt32());
        break;
    case BinaryRead::UInt32:
        writer.WriteUInt32(reader.ReadUInt32());
        break;
    case BinaryRead::Int64:
        writer.WriteInt64(reader.ReadInt64());
        break;
    case BinaryRead::UInt64:
        writer.WriteUInt64(reader.ReadUInt64());
        break;
    case BinaryRead::Single:
        writer.WriteSingle(reader.ReadSingle());
        break;
    case BinaryRead::Double:
        writer.WriteDouble(reader.ReadDouble());
        break;
    case BinaryRead::Bytes:
        writer.WriteBytes(reader.ReadBytes(step / snowsling::fuzz::kBinaryReadCount));
        break;
    case BinaryRead::String:
    {
        const std::string value = reader.ReadString();
        writer.WriteString(value);
        BinaryReader again(writer.Bytes());
        FUZZ_CHECK(again.ReadString() == value && again.Remaining() == 0);
        FUZZ_CHECK(consumed().size() >= value.size());
        const std::span<const std::uint8_t> text = consumed().last(value.size());
        FUZZ_CHECK(value.empty() || std::memcmp(text.data(), value.data(), value.size()) == 0);
        return;
    }
    case BinaryRead::SevenBitInt:
    {
        const std::int32_t value = reader.Read7BitEncodedInt();
        writer.Write7BitEncodedInt(value);
        BinaryReader again(writer.Bytes());
        FUZZ_CHECK(again.Read7BitEncodedInt() == value && again.Remaining() == 0);
        FUZZ_CHECK(consumed().size() >= writer.Bytes().size());
        return;
    }
    }
    FUZZ_CHECK(same(writer));
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    snowsling::fuzz::FuzzSession::BeginInput();
    const auto input = snowsling::fuzz::BinarySaveScript::Split(std::span(data, size));
    BinaryReader reader(input.save);
    for (const std::uint8_t step : input.script)
    {
        const std::size_t before = reader.Position();
        try
        {
            CheckRead(reader, input.save, step);
        }
        catch (const snowsling::BinaryFormatError&)
        {
            FUZZ_CHECK(reader.Position() == before);
        }
        FUZZ_CHECK(reader.Position() + reader.Remaining() == input.save.size());
    }
    return 0;
}
