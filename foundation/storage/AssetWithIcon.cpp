/*
 * Copies the two icon names from JSON into an asset, each only when its read succeeds.
 */
#include "foundation/storage/AssetWithIcon.h"

#include "engine/assets/JsonReader.h"

namespace snowsling
{

void ReadAsset(const engine::JsonReader& reader, AssetWithIcon& asset)
{
    std::string name = asset.Icon();
    if (reader.Read("m_icon", name))
        asset.SetIcon(std::move(name));
    // Assigned afresh because the string may have been moved from above.
    name = asset.IconTexture();
    if (reader.Read("m_iconTexture", name))
        asset.SetIconTexture(std::move(name));
}

}
