#pragma once

namespace snowsling
{

/// What the start-up pipeline needs of its loading screen: a way to hide it once the game
/// scene is in place. The interface's window base implements it; the pipeline holds it through
/// a weak handle (engine::Ref<ILoadingWindow>), so the window must be an engine object.
class ILoadingWindow
{
public:
    virtual ~ILoadingWindow() = default;
    /// Shows (true) or hides (false) the window.
    virtual void SetActive(bool value) = 0;
};

}
