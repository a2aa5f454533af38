#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace engine
{

class GameObject;

/// The ordered, owning list of a game object's children or of a scene's roots.
///
/// Every member keeps its position in the list, so finding one is O(1). Taking one out
/// leaves a hole instead of shifting the rest; the holes are closed in one pass at the next
/// read of the items, the next insert at a position, or once they outnumber the members.
/// A run of removals (the end of the frame freeing many siblings) therefore costs one pass,
/// not one shift each, while every read sees the list without holes: order, indices and
/// size are exactly those of a list that shifted at every removal.
class SiblingList
{
public:
    SiblingList() = default;
    SiblingList(const SiblingList&) = delete;
    SiblingList& operator=(const SiblingList&) = delete;
    ~SiblingList();

    /// The members in order, without holes. The reference stays valid; the contents change
    /// with the list.
    const std::vector<std::unique_ptr<GameObject>>& items() const
    {
        if (_holes > 0)
            Close();
        return _items;
    }
    std::size_t size() const { return _items.size() - _holes; }

    void Add(std::unique_ptr<GameObject> object);
    /// Inserts before position `index` (clamped to [0, size()]).
    void Insert(std::unique_ptr<GameObject> object, int index);
    /// Takes `object` out of the list; null if it is not a member.
    std::unique_ptr<GameObject> Take(const GameObject& object);
    /// Takes the last member out; null when empty.
    std::unique_ptr<GameObject> TakeLast();
    /// The position of `object`, or -1 if it is not a member.
    int IndexOf(const GameObject& object) const;
    /// Frees every member, first to last; the list reads empty from the start.
    void Clear();

private:
    bool Holds(const GameObject& object) const;
    /// Removes the holes and renumbers the members.
    void Close() const;
    void Renumber(std::size_t from) const;

    // Mutable so that a read can close the holes: they are never visible outside.
    mutable std::vector<std::unique_ptr<GameObject>> _items;
    mutable std::size_t _holes = 0;
};

}
