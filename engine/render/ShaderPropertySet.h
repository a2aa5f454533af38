#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector4.h"
#include "engine/render/Texture.h"

namespace engine
{

/// Named shader inputs keyed by property id (Shader::PropertyToID), the storage behind
/// Material, MaterialPropertyBlock and the global shader values.
///
/// Reading converts between the kinds the way shaders see them: floats and ints are one kind
/// (an int reads as a float and a float reads truncated as an int), colours and vectors are
/// one kind. A missing property, or one of another kind, reads as zero (a clear colour, a
/// zero vector, a null texture, the zero matrix).
class ShaderPropertySet
{
public:
    using Value = std::variant<float, int, Color, Vector4, Matrix4x4, std::shared_ptr<Texture>>;

    struct Entry
    {
        /// The name it was set by; empty when it was only ever set by id.
        std::string name;
        Value value;
    };

    void Set(int id, std::string_view name, Value value);
    bool Has(int id) const { return _values.find(id) != _values.end(); }
    bool Remove(int id) { return _values.erase(id) > 0; }
    void Clear() { _values.clear(); }
    bool empty() const { return _values.empty(); }
    /// Null when missing.
    const Value* Find(int id) const;

    float GetFloat(int id) const;
    int GetInt(int id) const;
    Color GetColor(int id) const;
    Vector4 GetVector(int id) const;
    Matrix4x4 GetMatrix(int id) const;
    std::shared_ptr<Texture> GetTexture(int id) const;

    const std::map<int, Entry>& entries() const { return _values; }

private:
    std::map<int, Entry> _values;
};

}
