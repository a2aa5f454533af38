#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "economy/shop/ItemData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Signal.h"

namespace snowsling
{

/// A catalogue item whose template carries a T component (the catalogues' ItemData<T>; C++
/// cannot name a class and a class template alike). Adds the typed template, taken from the
/// template object once it is loaded, and OnSelected, raised with it on every selection.
/// A template object without a T leaves the typed template empty: typed requests then get
/// nothing.
template <class T>
class TypedItemData : public ItemData
{
public:
    using TypedCallback = std::function<void(T&)>;

    /// Calls `callback` with the typed template at once when it is there; otherwise asks the
    /// base for the template object with a step that takes the T from it.
    using ItemData::GetTemplate;
    void GetTemplate(TypedCallback callback)
    {
        if (T* typed = _typedTemplate.TryGet())
        {
            callback(*typed);
            return;
        }
        ItemData::GetTemplate([this, callback = std::move(callback)](engine::GameObject& object) {
            T* typed = object.GetComponent<T>();
            _typedTemplate = engine::Ref<T>(typed);
            if (typed != nullptr)
                callback(*typed);
        });
    }

    /// Raises OnSelected with the typed template, loading it first when needed.
    void Select() override
    {
        if (T* typed = _typedTemplate.TryGet())
        {
            _onSelected->Invoke(typed);
            return;
        }
        GetTemplate([this](T& typed) { _onSelected->Invoke(&typed); });
    }

    /// Raised with the typed template on every selection.
    engine::Signal<T*>& OnSelected() { return *_onSelected; }

    /// The typed template, or null before it is loaded.
    T* TypedTemplate() const { return _typedTemplate.TryGet(); }

    /// Also forgets the typed template and every OnSelected subscriber.
    void ClearCache() override
    {
        ItemData::ClearCache();
        _typedTemplate = {};
        _onSelected = std::make_unique<engine::Signal<T*>>();
    }

protected:
    void OnTemplateLoaded(engine::GameObject* result) override
    {
        ItemData::OnTemplateLoaded(result);
        if (result != nullptr)
            _typedTemplate = engine::Ref<T>(result->GetComponent<T>());
    }

private:
    engine::Ref<T> _typedTemplate;
    std::unique_ptr<engine::Signal<T*>> _onSelected = std::make_unique<engine::Signal<T*>>();
};

}
