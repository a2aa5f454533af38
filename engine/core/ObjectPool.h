#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <list>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"

namespace engine
{

/// The callbacks a pool runs on its items: `create` makes a new one when none is inactive;
/// `onGet` runs on every item handed out, `onRelease` on every item given back, `onDestroy`
/// on an item the pool drops (a return past the maximum, or Clear).
template <typename T>
struct PoolCallbacks
{
    std::function<T()> create;
    std::function<void(T&)> onGet;
    std::function<void(T&)> onRelease;
    std::function<void(T&)> onDestroy;
};

/// What callers of either pool form need, so that the form can be chosen at run time.
template <typename T>
class IObjectPool
{
public:
    virtual ~IObjectPool() = default;
    virtual T Get() = 0;
    virtual void Release(T item) = 0;
    /// Destroys every inactive item.
    virtual void Clear() = 0;
    virtual int CountInactive() const = 0;
};

namespace detail
{

/// The pool contract over a store of inactive items (a vector or a list), last in, first out.
/// Items handed out are not tracked (there is no limit on them); at most `maxSize` inactive
/// ones are kept, and a return beyond that destroys the item.
template <typename T, typename Store>
class BasicPool : public IObjectPool<T>
{
public:
    BasicPool(const BasicPool&) = delete;
    BasicPool& operator=(const BasicPool&) = delete;

    T Get() override
    {
        T item = [&] {
            if (_inactive.empty())
            {
                // Counted once made: a create that throws leaves the counts as they were.
                T created = _callbacks.create();
                ++_countAll;
                return created;
            }
            T last = std::move(_inactive.back());
            _inactive.pop_back();
            return last;
        }();
        if (_callbacks.onGet)
            _callbacks.onGet(item);
        return item;
    }

    void Release(T item) override
    {
        if (_collectionCheck && std::find(_inactive.begin(), _inactive.end(), item) != _inactive.end())
        {
            Debug::LogError("Trying to release an object that has already been released to the pool.");
            return;
        }
        if (_callbacks.onRelease)
            _callbacks.onRelease(item);
        if (static_cast<int>(_inactive.size()) < _maxSize)
        {
            _inactive.push_back(std::move(item));
            return;
        }
        --_countAll;
        if (_callbacks.onDestroy)
            _callbacks.onDestroy(item);
    }

    /// Destroys every inactive item; items handed out are left alone (and no longer counted).
    void Clear() override
    {
        Store dropped = std::move(_inactive);
        _inactive.clear();
        _countAll = 0;
        if (_callbacks.onDestroy)
        {
            for (T& item : dropped)
                _callbacks.onDestroy(item);
        }
    }

    void Dispose() { Clear(); }

    int CountInactive() const override { return static_cast<int>(_inactive.size()); }
    /// Items made and not destroyed, handed out or inactive.
    int CountAll() const { return _countAll; }
    int CountActive() const { return _countAll - CountInactive(); }

protected:
    /// Throws std::invalid_argument when `maxSize` is below 1, or `create` is empty.
    BasicPool(PoolCallbacks<T> callbacks, bool collectionCheck, int maxSize)
        : _callbacks(std::move(callbacks)), _collectionCheck(collectionCheck), _maxSize(maxSize)
    {
        if (maxSize <= 0)
            throw std::invalid_argument("maxSize: the most inactive items a pool keeps must be at least 1");
        if (!_callbacks.create)
            throw std::invalid_argument("create: a pool needs a way to make its items");
    }

    PoolCallbacks<T> _callbacks;
    Store _inactive;

private:
    bool _collectionCheck;
    int _maxSize;
    int _countAll = 0;
};

}

/// Reusable items kept last in, first out in a growable array that starts with room for
/// `defaultCapacity` (never more than `maxSize`, which it can never hold). T is a small handle
/// (a pointer, a Ref, an id).
///
/// With `collectionCheck` on, giving back an item that is already inactive logs an error
/// and is ignored rather than storing it twice (which would hand it out twice).
template <typename T>
class ObjectPool : public detail::BasicPool<T, std::vector<T>>
{
public:
    /// Throws std::invalid_argument when `maxSize` is below 1, or `create` is empty.
    ObjectPool(PoolCallbacks<T> callbacks, bool collectionCheck = true, int defaultCapacity = 10,
               int maxSize = 10000)
        : detail::BasicPool<T, std::vector<T>>(std::move(callbacks), collectionCheck, maxSize)
    {
        // A configured capacity past the maximum would only reserve storage that is never used
        // (and a wild one would fail to allocate).
        this->_inactive.reserve(static_cast<std::size_t>(std::clamp(defaultCapacity, 0, maxSize)));
    }

    std::size_t Capacity() const { return this->_inactive.capacity(); }
};

/// The same contract as ObjectPool with the inactive items in a linked list (no initial
/// capacity; each return links one node).
template <typename T>
class LinkedPool : public detail::BasicPool<T, std::list<T>>
{
public:
    /// Throws std::invalid_argument when `maxSize` is below 1, or `create` is empty.
    LinkedPool(PoolCallbacks<T> callbacks, bool collectionCheck = true, int maxSize = 10000)
        : detail::BasicPool<T, std::list<T>>(std::move(callbacks), collectionCheck, maxSize)
    {
    }
};

}
