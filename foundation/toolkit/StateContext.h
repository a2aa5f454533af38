#pragma once

namespace snowsling
{

/// What an owner hands a state as it enters: an empty base that feature code derives its own
/// context from. States receive it by pointer, since an owner may have nothing to hand over.
class StateContext
{
public:
    virtual ~StateContext() = default;
};

}
