#include "engine/core/SiblingList.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine
{

SiblingList::~SiblingList() = default;

void SiblingList::Add(std::unique_ptr<GameObject> object)
{
    // Bounds the holes kept for later: a list that only ever gains and loses members at
    // unrelated places would otherwise grow without end between reads.
    if (_holes > 0 && _holes >= size())
        Close();
    object->_siblingIndex = _items.size();
    _items.push_back(std::move(object));
}

void SiblingList::Insert(std::unique_ptr<GameObject> object, int index)
{
    if (_holes > 0)
        Close();
    const auto position = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(_items.size())));
    _items.insert(_items.begin() + static_cast<std::ptrdiff_t>(position), std::move(object));
    Renumber(position);
}

bool SiblingList::Holds(const GameObject& object) const
{
    return object._siblingIndex < _items.size() && _items[object._siblingIndex].get() == &object;
}

std::unique_ptr<GameObject> SiblingList::Take(const GameObject& object)
{
    if (!Holds(object))
        return nullptr;
    std::unique_ptr<GameObject> owned = std::move(_items[object._siblingIndex]);
    if (object._siblingIndex + 1 == _items.size())
        _items.pop_back();
    else
        ++_holes;
    return owned;
}

std::unique_ptr<GameObject> SiblingList::TakeLast()
{
    if (_holes > 0)
        Close();
    if (_items.empty())
        return nullptr;
    std::unique_ptr<GameObject> owned = std::move(_items.back());
    _items.pop_back();
    return owned;
}

int SiblingList::IndexOf(const GameObject& object) const
{
    if (_holes > 0)
        Close();
    return Holds(object) ? static_cast<int>(object._siblingIndex) : -1;
}

void SiblingList::Clear()
{
    // Moved out first: code run while the members are freed sees an empty list, never a
    // half-freed one.
    std::vector<std::unique_ptr<GameObject>> items = std::move(_items);
    _items.clear();
    _holes = 0;
    items.clear();
}

void SiblingList::Close() const
{
    std::erase_if(_items, [](const std::unique_ptr<GameObject>& item) { return item == nullptr; });
    _holes = 0;
    Renumber(0);
}

void SiblingList::Renumber(std::size_t from) const
{
    for (std::size_t i = from; i < _items.size(); ++i)
        _items[i]->_siblingIndex = i;
}

}
