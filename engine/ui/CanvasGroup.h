#pragma once

#include "engine/core/Behaviour.h"

namespace engine
{

class GameObject;

/// Alpha, interactability and raycast blocking for a whole subtree. Groups multiply down the
/// tree: a node's effective alpha is the product of the alphas of the enabled groups on it and
/// its ancestors, and it is interactable (or blocks raycasts) only when all of them are.
/// A group with ignoreParentGroups ends the walk: groups above it do not count.
/// Disabled groups count as absent (the object's activity does not matter, so inactive
/// subtrees report what they will show once shown).
class CanvasGroup final : public Behaviour
{
public:
    void Awake() override;

    float alpha() const { return _alpha; }
    /// Clamped to 0..1.
    void SetAlpha(float value);
    bool interactable() const { return _interactable; }
    void SetInteractable(bool value) { _interactable = value; }
    bool blocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool value) { _blocksRaycasts = value; }
    bool ignoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool value) { _ignoreParentGroups = value; }

private:
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

/// The product of the alphas of the groups that apply to this object (1 without any).
float EffectiveAlpha(const GameObject& gameObject);
/// False when a group that applies to this object is not interactable.
bool IsInteractable(const GameObject& gameObject);
/// False when a group that applies to this object lets raycasts pass through.
bool BlocksRaycasts(const GameObject& gameObject);

}
