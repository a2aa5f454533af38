#pragma once

#include "foundation/saves/BinaryReader.h"
#include "foundation/saves/BinaryWriter.h"

namespace snowsling
{

/// An object that writes and reads its own fields for Binary. Implementations have a constructor
/// without arguments; Deserialize reads exactly what Serialize wrote, in the same order.
class IBinarySerializable
{
public:
    virtual ~IBinarySerializable() = default;
    virtual void Serialize(BinaryWriter& writer) const = 0;
    /// May throw the reader's errors (EndOfStreamError for a short file); Binary::Load passes them on.
    virtual void Deserialize(BinaryReader& reader) = 0;
};

}
