#include "engine/core/Object.h"

#include <vector>

#include "engine/core/Lifecycle.h"

namespace engine
{

/// Process-wide slot table behind Ref<T>. Slots are reused; each reuse bumps the
/// generation so that handles to the previous occupant read as null. It is never
/// cleared, since live objects may still occupy slots across a test reset.
class ObjectRegistry
{
public:
    struct Entry
    {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };

    static std::vector<Entry> entries;
    static std::vector<std::uint32_t> freeSlots;
    static int nextInstanceId;
};

std::vector<ObjectRegistry::Entry> ObjectRegistry::entries(1); // slot 0 is never used
std::vector<std::uint32_t> ObjectRegistry::freeSlots;
int ObjectRegistry::nextInstanceId = 1;

Object::Object()
{
    AllocateSlot();
}

Object::Object(std::string name) : _name(std::move(name))
{
    AllocateSlot();
}

void Object::AllocateSlot()
{
    _instanceId = ObjectRegistry::nextInstanceId++;
    if (!ObjectRegistry::freeSlots.empty())
    {
        _slot = ObjectRegistry::freeSlots.back();
        ObjectRegistry::freeSlots.pop_back();
    }
    else
    {
        _slot = static_cast<std::uint32_t>(ObjectRegistry::entries.size());
        ObjectRegistry::entries.emplace_back();
    }
    auto& entry = ObjectRegistry::entries[_slot];
    entry.object = this;
    _generation = entry.generation;
}

Object::~Object()
{
    RaiseDestroyNotice();
    auto& entry = ObjectRegistry::entries[_slot];
    entry.object = nullptr;
    ++entry.generation;
    ObjectRegistry::freeSlots.push_back(_slot);
}

Object* Object::ResolveSlot(std::uint32_t index, std::uint32_t generation)
{
    if (index == 0 || index >= ObjectRegistry::entries.size())
        return nullptr;
    const auto& entry = ObjectRegistry::entries[index];
    return entry.generation == generation ? entry.object : nullptr;
}

Signal<>& Object::destroyNotice()
{
    if (_destroyNotice == nullptr)
        _destroyNotice = std::make_unique<Signal<>>();
    return *_destroyNotice;
}

void Object::RaiseDestroyNotice()
{
    if (_destroyNoticeRaised)
        return;
    _destroyNoticeRaised = true;
    if (_destroyNotice == nullptr)
        return;
    // Taken out first: a handler that asks for the notice again gets a fresh one that never fires.
    std::unique_ptr<Signal<>> notice = std::move(_destroyNotice);
    notice->Invoke();
}

void Object::Destroy(Object* obj, float delaySeconds)
{
    if (obj == nullptr || obj->_destroyMarked)
        return;
    if (delaySeconds > 0.0f)
    {
        Lifecycle::QueueDelayedDestroy(*obj, delaySeconds);
        return;
    }
    obj->OnDestroyRequested();
}

}
