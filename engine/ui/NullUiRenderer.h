#pragma once

#include "engine/ui/IUiRenderer.h"

namespace engine
{

/// Draws nothing; counts the lists it was given, so headless code can see that it ran.
class NullUiRenderer final : public IUiRenderer
{
public:
    void Render(const DrawList& drawList) override
    {
        (void)drawList;
        ++_renderCount;
    }

    int renderCount() const { return _renderCount; }

private:
    int _renderCount = 0;
};

}
