/*
 * Passes trigger enter and exit notices on as signals when the other collider's layer is in the
 * mask, and switches the object's own trigger collider.
 */
#include "foundation/toolkit/InteractionTrigger.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "foundation/toolkit/ToolkitExtensions.h"

namespace snowsling
{

void InteractionTrigger::Awake()
{
    // A collider set before waking is kept; the lookup only fills an empty reference.
    if (_trigger.TryGet() == nullptr)
        _trigger = gameObject().GetComponent<engine::Collider>();
}

void InteractionTrigger::SetTrigger(engine::Collider* collider)
{
    _trigger = collider;
}

void InteractionTrigger::SetInteractable(bool on)
{
    engine::Collider* collider = _trigger.TryGet();
    if (collider == nullptr)
    {
        engine::Debug::LogWarning("InteractionTrigger on '" + name() + "' has no trigger collider to switch");
        return;
    }
    collider->SetEnabled(on);
}

void InteractionTrigger::OnTriggerEnter(engine::Collider& other)
{
    if (toolkit::Extensions::Includes(_interactionMask, other.gameObject().layer()))
        _entered.Invoke(other);
}

void InteractionTrigger::OnTriggerExit(engine::Collider& other)
{
    // The layer is tested afresh on exit, so an object whose layer changed while inside can raise
    // one event without the other.
    if (toolkit::Extensions::Includes(_interactionMask, other.gameObject().layer()))
        _exited.Invoke(other);
}

}
