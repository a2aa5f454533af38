#pragma once

#include <string>
#include <utility>

namespace engine
{
class JsonReader;
}

namespace snowsling
{

/// Base of configuration assets that may carry an icon: a sprite for interface images and a
/// texture for 3D or raw images. Both are named, not owned: the sprite by its id in
/// engine::Sprites (what engine::Image::SetSprite takes), the texture by its name. An empty
/// name means no icon. Names are not checked when read, since content code may register the
/// sprites after the assets load.
class AssetWithIcon
{
public:
    AssetWithIcon() = default;
    virtual ~AssetWithIcon() = default;

    /// The icon sprite's id ("" for none); this is the asset's form as a sprite.
    const std::string& Icon() const { return _icon; }
    /// The icon texture's name ("" for none).
    const std::string& IconTexture() const { return _iconTexture; }
    bool HasIcon() const { return !_icon.empty(); }

    void SetIcon(std::string sprite) { _icon = std::move(sprite); }
    void SetIconTexture(std::string texture) { _iconTexture = std::move(texture); }

protected:
    AssetWithIcon(const AssetWithIcon&) = default;
    AssetWithIcon& operator=(const AssetWithIcon&) = default;
    AssetWithIcon(AssetWithIcon&&) = default;
    AssetWithIcon& operator=(AssetWithIcon&&) = default;

private:
    std::string _icon;
    std::string _iconTexture;
};

/// Reads "m_icon" (sprite id) and "m_iconTexture" (texture name); a missing field keeps its
/// value. Derived assets call it from their own readers before reading their fields.
void ReadAsset(const engine::JsonReader& reader, AssetWithIcon& asset);

}
