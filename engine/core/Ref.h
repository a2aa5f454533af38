#pragma once

#include <concepts>
#include <cstdint>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine
{

/// A weak handle to an engine object. Reads as null once the object is freed
/// (at the end of the frame it was destroyed in). Cheap to copy; never owns.
///
///     Ref<Rigidbody> _target;              // may be destroyed before us
///     if (Rigidbody* body = _target.TryGet())
///         body->AddForce(push);
///
/// T may be an interface that the object implements: build such a handle with
/// Ref<IFoo>(object, pointerToInterface).
template <typename T>
class Ref
{
public:
    Ref() = default;
    Ref(std::nullptr_t) {}

    template <typename U>
    requires std::derived_from<U, Object> && std::convertible_to<U*, T*> Ref(U* object)
    {
        if (object != nullptr)
        {
            _index = object->SlotIndex();
            _generation = object->SlotGeneration();
            _pointer = object;
        }
    }

    template <typename U>
    requires std::derived_from<U, Object> && std::convertible_to<U*, T*> Ref(U& object) : Ref(&object) {}

    Ref(const Object& owner, T* pointer)
    {
        if (pointer != nullptr)
        {
            _index = owner.SlotIndex();
            _generation = owner.SlotGeneration();
            _pointer = pointer;
        }
    }

    template <typename U>
    requires std::convertible_to<U*, T*> Ref(const Ref<U>& other)
        : _index(other.RawIndex()), _generation(other.RawGeneration()), _pointer(other.RawPointer())
    {
    }

    /// The object, or nullptr once it has been freed.
    T* TryGet() const
    {
        if (_pointer == nullptr)
            return nullptr;
        return Object::ResolveSlot(_index, _generation) != nullptr ? _pointer : nullptr;
    }

    /// Like TryGet, and also null once the object is marked for destruction.
    T* TryGetAlive() const
    {
        T* p = TryGet();
        if (p == nullptr)
            return nullptr;
        const Object* o = Object::ResolveSlot(_index, _generation);
        return o->IsAlive() ? p : nullptr;
    }

    T* operator->() const { return TryGet(); }
    T& operator*() const { return *TryGet(); }
    explicit operator bool() const { return TryGet() != nullptr; }

    void Reset() { *this = Ref(); }

    friend bool operator==(const Ref& a, std::nullptr_t) { return a.TryGet() == nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.TryGet() == b.TryGet(); }
    friend bool operator==(const Ref& a, const T* b) { return a.TryGet() == b; }

    std::uint32_t RawIndex() const { return _index; }
    std::uint32_t RawGeneration() const { return _generation; }
    T* RawPointer() const { return _pointer; }

private:
    std::uint32_t _index = 0;
    std::uint32_t _generation = 0;
    T* _pointer = nullptr;
};

}
