#pragma once

#include "engine/render/ShaderProperties.h"

namespace engine
{

/// Per-renderer overrides of material values that leave the materials shared. A value type:
/// Renderer::SetPropertyBlock copies it in, GetPropertyBlock copies it out.
class MaterialPropertyBlock : public ShaderProperties
{
public:
    void Clear() { _properties.Clear(); }
    bool isEmpty() const { return _properties.empty(); }
};

}
