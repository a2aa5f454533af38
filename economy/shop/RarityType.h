#pragma once

namespace snowsling
{

/// How rare a catalogue item is; the shop colours the item's tile by it. Read from asset files
/// as its number.
enum class RarityType
{
    Default = 0,
    Common = 1,
    Rare = 2,
    Mystic = 3,
    Legendary = 4,
};

}
