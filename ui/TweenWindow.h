#pragma once

#include "engine/core/Behaviour.h"
#include "foundation/startup/ILoadingWindow.h"

namespace snowsling
{

/// A window of the interface that shows and hides itself. For now it switches its object on
/// and off; the interface grows it into the tweened window base.
class TweenWindow : public engine::Behaviour, public ILoadingWindow
{
public:
    /// Shows (true) or hides (false) the window.
    void SetActive(bool value) override;
    bool IsShown() const;
};

}
