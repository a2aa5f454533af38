#pragma once

#include <string>

#include "foundation/toolkit/TriggerEventsBase.h"

namespace snowsling
{

/// Trigger relay filtered by the other object's tag (empty: no filter). See TriggerEventsBase.
class TriggerEvents final : public TriggerEventsBase
{
public:
    const std::string& tagFilter() const { return _tag; }
    void SetTag(std::string t) { _tag = std::move(t); }

protected:
    bool Accepts(const engine::Collider& other) const override;

private:
    std::string _tag;
};

}
