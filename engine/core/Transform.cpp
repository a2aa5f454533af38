/*
 * Stores each object's pose relative to its parent and derives world values by walking up the
 * parent chain. World setters convert their argument into the parent's space and end in the local
 * setters, which also raise hasChanged. The hierarchy itself lives in GameObject: a parent pointer
 * upwards, and owning child lists downwards, with the scene owning the roots. Reparenting and
 * reordering therefore move a unique_ptr from one owner to another. Nothing is cached here, so a
 * world read costs more the deeper the object sits.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine
{

namespace
{

// Divides per axis, giving 0 where the divisor is 0, so a parent flattened on one axis yields a
// zero scale rather than infinity or NaN.
Vector3 SafeDivide(const Vector3& a, const Vector3& b)
{
    auto div = [](float x, float y) { return y != 0.0f ? x / y : 0.0f; };
    return {div(a.x, b.x), div(a.y, b.y), div(a.z, b.z)};
}

}

void Transform::SetLocalPosition(const Vector3& value)
{
    _localPosition = value;
    // Raised on this transform only; children are not flagged, although their world pose moves
    // too.
    hasChanged = true;
}

void Transform::SetLocalRotation(const Quaternion& value)
{
    // Keeps the stored rotation at unit length, so rounding errors do not build up over repeated
    // products in Rotate.
    _localRotation = Quaternion::Normalize(value);
    hasChanged = true;
}

void Transform::SetLocalScale(const Vector3& value)
{
    _localScale = value;
    hasChanged = true;
}

void Transform::SetLocalPositionAndRotation(const Vector3& position, const Quaternion& rotation)
{
    SetLocalPosition(position);
    SetLocalRotation(rotation);
}

Transform* Transform::parent() const
{
    GameObject* p = gameObject()._parent;
    return p != nullptr ? &p->transform() : nullptr;
}

Vector3 Transform::position() const
{
    const Transform* p = parent();
    return p != nullptr ? p->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(const Vector3& value)
{
    const Transform* p = parent();
    // The parent's inverse matrix takes out its position, rotation and scale, so position() reads
    // the value back, within rounding.
    SetLocalPosition(p != nullptr ? p->InverseTransformPoint(value) : value);
}

Quaternion Transform::rotation() const
{
    const Transform* p = parent();
    return p != nullptr ? p->rotation() * _localRotation : _localRotation;
}

void Transform::SetRotation(const Quaternion& value)
{
    const Transform* p = parent();
    // Solves parent * local = value for local; quaternion products do not commute, so the inverse
    // must stand on the left.
    SetLocalRotation(p != nullptr ? Quaternion::Inverse(p->rotation()) * value : value);
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation)
{
    SetPosition(position);
    SetRotation(rotation);
}

Vector3 Transform::lossyScale() const
{
    const Transform* p = parent();
    return p != nullptr ? Vector3::Scale(p->lossyScale(), _localScale) : _localScale;
}

Matrix4x4 Transform::localToWorldMatrix() const
{
    // The parent's matrix goes on the left, so a point passes through the local scale, rotation
    // and translation first and then through each ancestor in turn.
    const Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
    const Transform* p = parent();
    return p != nullptr ? p->localToWorldMatrix() * local : local;
}

Matrix4x4 Transform::worldToLocalMatrix() const
{
    return localToWorldMatrix().inverse();
}

Vector3 Transform::TransformPoint(const Vector3& point) const
{
    return localToWorldMatrix().MultiplyPoint3x4(point);
}

Vector3 Transform::TransformDirection(const Vector3& direction) const
{
    return rotation() * direction;
}

Vector3 Transform::TransformVector(const Vector3& vector) const
{
    return localToWorldMatrix().MultiplyVector(vector);
}

Vector3 Transform::InverseTransformPoint(const Vector3& point) const
{
    return worldToLocalMatrix().MultiplyPoint3x4(point);
}

Vector3 Transform::InverseTransformDirection(const Vector3& direction) const
{
    return Quaternion::Inverse(rotation()) * direction;
}

Vector3 Transform::InverseTransformVector(const Vector3& vector) const
{
    return worldToLocalMatrix().MultiplyVector(vector);
}

// In Self space the offset follows this object's rotated axes but ignores scale: moving 2 along
// forward covers 2 world units even when the object is scaled by 3.
void Transform::Translate(const Vector3& translation, Space relativeTo)
{
    if (relativeTo == Space::World)
        SetPosition(position() + translation);
    else
        SetPosition(position() + TransformDirection(translation));
}

void Transform::Rotate(const Vector3& eulers, Space relativeTo)
{
    const Quaternion delta = Quaternion::Euler(eulers);
    // Multiplying on the right turns about the object's own axes; on the left, as below, about the
    // world's.
    if (relativeTo == Space::Self)
        SetLocalRotation(_localRotation * delta);
    else
        SetRotation(delta * rotation());
}

void Transform::Rotate(const Vector3& axis, float angle, Space relativeTo)
{
    if (relativeTo == Space::Self)
        SetLocalRotation(_localRotation * Quaternion::AngleAxis(angle, axis));
    else
        SetRotation(Quaternion::AngleAxis(angle, axis) * rotation());
}

// Swings the offset from the pivot and turns the object by the same angle. With the pivot at
// (1,0,0), a position of (2,0,0) and 180 degrees about the y axis, the offset (1,0,0) becomes
// (-1,0,0) and the object lands on the origin.
void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle)
{
    const Quaternion delta = Quaternion::AngleAxis(angle, axis);
    SetPosition(point + delta * (position() - point));
    SetRotation(delta * rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp)
{
    const Vector3 direction = worldPosition - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays unchanged.
    if (direction.sqrMagnitude() < 1e-12f)
        return;
    SetRotation(Quaternion::LookRotation(direction, worldUp));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays)
{
    GameObject& self = gameObject();
    GameObject* newParentObject = newParent != nullptr ? &newParent->gameObject() : nullptr;
    if (newParentObject == self._parent)
        return;
    // Climbs from the new parent to its root; meeting this object on the way means the move would
    // close a loop, which every upward walk here would then follow forever.
    for (GameObject* p = newParentObject; p != nullptr; p = p->_parent)
    {
        if (p == &self)
        {
            Debug::LogError("Cannot make a transform a child of itself or of one of its own children.");
            return;
        }
    }

    // Read before the parent pointer changes, because these getters walk the current chain.
    const Vector3 worldPosition = position();
    const Quaternion worldRotation = rotation();
    const Vector3 worldScale = lossyScale();

    // From here until the object is added to its new owner, this local pointer is what keeps it
    // alive.
    std::unique_ptr<GameObject> owned = self.TakeFromOwner();

    self._parent = newParentObject;
    if (newParentObject != nullptr)
    {
        newParentObject->_children.Add(std::move(owned));
        // A move under a parent in another scene takes the whole subtree along.
        if (newParentObject->_scene != self._scene)
            self.SetSceneRecursive(*newParentObject->_scene);
    }
    else
    {
        self._scene->AddRoot(std::move(owned));
    }

    if (worldPositionStays)
    {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const Transform* p = parent();
        // World scale 2 under a parent of scale 4 gives local scale 0.5.
        SetLocalScale(p != nullptr ? SafeDivide(worldScale, p->lossyScale()) : worldScale);
    }
    // Needed even when the local values are kept, since the new parent can change the world pose.
    hasChanged = true;
    // Comes last, so callbacks triggered by the move find the hierarchy and pose already final.
    self.RefreshActivation();
}

Transform& Transform::root() const
{
    const GameObject* o = &gameObject();
    while (o->_parent != nullptr)
        o = o->_parent;
    return o->transform();
}

int Transform::childCount() const
{
    return static_cast<int>(gameObject()._children.size());
}

Transform* Transform::GetChild(int index) const
{
    const auto& children = gameObject()._children.items();
    if (index < 0 || index >= static_cast<int>(children.size()))
    {
        Debug::LogError("Transform child out of bounds");
        return nullptr;
    }
    return &children[static_cast<std::size_t>(index)]->transform();
}

int Transform::GetSiblingIndex() const
{
    const GameObject& self = gameObject();
    if (self._parent == nullptr)
        return self._scene->IndexOfRoot(self);
    return self._parent->_children.IndexOf(self);
}

// The object is taken out before it is inserted, so index refers to the list without it: in A, B,
// C, moving A to 1 gives B, A, C.
void Transform::SetSiblingIndex(int index)
{
    GameObject& self = gameObject();
    auto owned = self.TakeFromOwner();
    if (self._parent == nullptr)
    {
        self._scene->AddRootAt(std::move(owned), index);
        return;
    }
    self._parent->_children.Insert(std::move(owned), index);
}

void Transform::SetAsLastSibling()
{
    // Larger than a realistic child count; relies on the insertion treating such an index as the
    // end.
    SetSiblingIndex(1 << 30);
}

// Follows the path one level per round: "Arm/Hand" looks for Arm among the children, then for Hand
// under it. The first sibling with a matching name is taken, with no return to a later namesake if
// the rest of the path fails. An empty path gives this transform, and a trailing slash is ignored.
Transform* Transform::Find(std::string_view path) const
{
    const Transform* current = this;
    while (!path.empty())
    {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const auto& child : current->gameObject()._children.items())
        {
            if (child->name() == part)
            {
                next = &child->transform();
                break;
            }
        }
        if (next == nullptr)
            return nullptr;
        current = next;
        if (slash == std::string_view::npos)
            break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(current);
}

// Starts at the object itself, so a transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const
{
    for (const GameObject* o = &gameObject(); o != nullptr; o = o->_parent)
    {
        if (o == &ancestor.gameObject())
            return true;
    }
    return false;
}

void Transform::DetachChildren()
{
    // Each pass removes the last child, so the count shrinks until the loop ends; world poses are
    // kept.
    while (childCount() > 0)
        GetChild(childCount() - 1)->SetParent(nullptr, true);
}

}
