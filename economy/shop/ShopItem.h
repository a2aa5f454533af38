#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace snowsling
{

/// A model the shop can show: placed under the shop's preview holder by its offset, rotation
/// and scale, and played when it was just bought (Pick) or just selected (Select).
class IShopItem
{
public:
    virtual ~IShopItem() = default;

    virtual engine::Vector3 Offset() const = 0;
    virtual engine::Quaternion Rotation() const = 0;
    virtual engine::Vector3 Scale() const = 0;
    virtual void Pick() = 0;
    virtual void Select() = 0;
    virtual void Dispose() = 0;
};

/// The component base of the catalogues' templates (the rider's skin, the car). The
/// catalogues know their templates only through it, so the economy stays below the gameplay
/// code that derives from it. The placement is set on the template; Dispose destroys the
/// model's object.
class ShopItem : public engine::Behaviour, public IShopItem
{
public:
    engine::Vector3 Offset() const override { return _offset; }
    engine::Quaternion Rotation() const override { return _rotation; }
    engine::Vector3 Scale() const override { return _scale; }
    void Dispose() override;

    void SetOffset(const engine::Vector3& offset) { _offset = offset; }
    void SetRotation(const engine::Quaternion& rotation) { _rotation = rotation; }
    void SetScale(const engine::Vector3& scale) { _scale = scale; }

private:
    engine::Vector3 _offset = engine::Vector3::zero;
    engine::Quaternion _rotation = engine::Quaternion::identity;
    engine::Vector3 _scale = engine::Vector3::one;
};

}
