#pragma once

namespace snowsling
{

/// A part of a screen that brings itself up to date when the screen around it (its ViewUI)
/// is enabled.
class IVisibilityNode
{
public:
    virtual ~IVisibilityNode() = default;
    virtual void Refresh() = 0;
};

}
