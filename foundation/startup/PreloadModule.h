#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"

namespace snowsling
{

/// The phase of the start-up pipeline in which a module runs.
enum class LoadType : std::int32_t
{
    Preload = 0,
    Postload = 1
};

/// Base of the start-up modules: components below the PreloadManager's object in the boot scene.
/// The manager calls PreloadExplicit at the module's turn in its phase and then waits, once per
/// frame, until the module reports IsReady. Most modules start their work when they wake and
/// only set IsReady; an exception thrown from PreloadExplicit ends the phase as a failure.
class PreloadModule : public engine::Behaviour
{
public:
    snowsling::LoadType GetLoadType() const { return _loadType; }
    void SetLoadType(snowsling::LoadType type) { _loadType = type; }
    /// Position in the phase, ascending.
    int Order() const { return _order; }
    void SetOrder(int order) { _order = order; }
    /// False until the module's work is done.
    bool IsReady() const { return _isReady; }
    void SetIsReady(bool ready) { _isReady = ready; }

    /// Called when the module's turn comes in its phase.
    virtual void PreloadExplicit() {}

    /// The module's class name without namespaces, as failure reports name it.
    std::string ModuleName() const;

private:
    snowsling::LoadType _loadType = snowsling::LoadType::Preload;
    int _order = 0;
    bool _isReady = false;
};

}
