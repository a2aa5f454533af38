#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace snowsling::fuzz
{

/// The input of fuzz_binary_save: a script of reads and the save bytes they read.
///
/// Layout: one byte n, then n script bytes, then the save bytes. A script byte b asks for the
/// read b % kBinaryReadCount; ReadBytes takes b / kBinaryReadCount bytes. Input cut short reads
/// the missing script bytes as ReadByte and has no save bytes.
enum class BinaryRead : std::uint8_t
{
    Boolean,
    Byte,
    SByte,
    Int16,
    UInt16,
    Int32,
    UInt32,
    Int64,
    UInt64,
    Single,
    Double,
    String,
    Bytes,
    SevenBitInt,
};

constexpr std::uint8_t kBinaryReadCount = 14;

struct BinarySaveScript
{
    std::vector<std::uint8_t> script;
    std::span<const std::uint8_t> save;

    static BinarySaveScript Split(std::span<const std::uint8_t> input)
    {
        BinarySaveScript result;
        if (input.empty())
            return result;
        const std::size_t count = input[0];
        const std::size_t present = std::min(count, input.size() - 1);
        result.script.assign(input.begin() + 1, input.begin() + 1 + static_cast<std::ptrdiff_t>(present));
        result.script.resize(count, static_cast<std::uint8_t>(BinaryRead::Byte));
        result.save = input.subspan(1 + present);
        return result;
    }

    /// The input holding `script` over `save`, for the seed corpus.
    static std::vector<std::uint8_t> Join(std::span<const std::uint8_t> script,
                                          std::span<const std::uint8_t> save)
    {
        std::vector<std::uint8_t> input{static_cast<std::uint8_t>(script.size())};
        input.insert(input.end(), script.begin(), script.end());
        input.insert(input.end(), save.begin(), save.end());
        return input;
    }
};

}
