/*
 * Answers tag and name queries through the owning game object and passes destruction and enable
 * changes on to Lifecycle, for components and behaviours alike. The queries dereference
 * _gameObject unchecked, so they need an attached component.
 */
#include "engine/core/Component.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Transform.h"

namespace engine
{

Component::~Component()
{
    // Raised before the Object part is torn down, while this component's own fields are intact.
    RaiseDestroyNotice();
    Lifecycle::Forget(*this);
}

const std::string& Component::tag() const
{
    return _gameObject->tag();
}

bool Component::CompareTag(std::string_view tag) const
{
    return _gameObject->CompareTag(tag);
}

const std::string& Component::name() const
{
    return _gameObject->name();
}

Signal<>& Component::disableNotice()
{
    if (_disableNotice == nullptr)
        _disableNotice = std::make_unique<Signal<>>();
    return *_disableNotice;
}

// Does nothing if disableNotice() was never called, so an unwatched component never allocates a
// signal.
void Component::RaiseDisableNotice()
{
    if (_disableNotice != nullptr)
        _disableNotice->InvokeEach([](auto&& call) { Guarded(call); });
}

// Only marks and queues the component; nothing is deleted here. A transform is refused before
// either step, so it stays unmarked.
void Component::OnDestroyRequested()
{
    if (dynamic_cast<Transform*>(this) != nullptr)
    {
        Debug::LogError(
            "Destroying the transform component is not permitted. Destroy the GameObject instead.");
        return;
    }
    _destroyMarked = true;
    Lifecycle::QueueDestroy(*this);
}

void Behaviour::SetEnabled(bool value)
{
    Lifecycle::SetBehaviourEnabled(*this, value);
}

bool Behaviour::isActiveAndEnabled() const
{
    return _enabled && gameObject().activeInHierarchy();
}

}
