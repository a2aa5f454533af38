#pragma once

#include "engine/physics/LayerMask.h"
#include "foundation/toolkit/TriggerEventsBase.h"

namespace snowsling
{

/// Trigger relay filtered by the other object's layer: a plain bit test of `layerMask`, so
/// layer 31 works; a mask of 0 accepts every layer. See TriggerEventsBase.
class TriggerEventsLayer final : public TriggerEventsBase
{
public:
    engine::LayerMask layerMask() const { return _layerMask; }
    void SetLayerMask(engine::LayerMask mask) { _layerMask = mask; }

protected:
    bool Accepts(const engine::Collider& other) const override;

private:
    engine::LayerMask _layerMask;
};

}
