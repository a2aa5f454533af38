#pragma once

namespace engine
{

struct DrawList;

/// Draws a frame's UI. The windowed host provides a real one; headless runs use
/// NullUiRenderer.
class IUiRenderer
{
public:
    virtual ~IUiRenderer() = default;
    virtual void Render(const DrawList& drawList) = 0;
};

}
