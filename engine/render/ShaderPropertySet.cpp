/*
 * Stores one variant per id and converts on reading. Each getter looks the entry up through Find,
 * tries its own kind first, then the related kind if there is one, and otherwise returns zero. The
 * stored value is not changed by a read.
 */
#include "engine/render/ShaderPropertySet.h"

namespace engine
{

void ShaderPropertySet::Set(int id, std::string_view name, Value value)
{
    // Creates the entry when the id is new; an existing one is reused and its value replaced, even
    // by another kind.
    Entry& entry = _values[id];
    if (!name.empty())
        entry.name = std::string(name);
    entry.value = std::move(value);
}

// The pointer stays valid while other ids are added, since map nodes do not move, but not after
// this id is removed or the set cleared.
const ShaderPropertySet::Value* ShaderPropertySet::Find(int id) const
{
    auto it = _values.find(id);
    return it == _values.end() ? nullptr : &it->second.value;
}

float ShaderPropertySet::GetFloat(int id) const
{
    const Value* v = Find(id);
    if (v == nullptr)
        return 0.0f;
    if (const float* f = std::get_if<float>(v))
        return *f;
    if (const int* i = std::get_if<int>(v))
        return static_cast<float>(*i);
    return 0.0f;
}

int ShaderPropertySet::GetInt(int id) const
{
    const Value* v = Find(id);
    if (v == nullptr)
        return 0;
    if (const int* i = std::get_if<int>(v))
        return *i;
    // The cast drops the fraction towards zero: 2.9 reads as 2 and -2.9 as -2.
    if (const float* f = std::get_if<float>(v))
        return static_cast<int>(*f);
    return 0;
}

Color ShaderPropertySet::GetColor(int id) const
{
    const Value* v = Find(id);
    if (v == nullptr)
        return Color();
    if (const Color* c = std::get_if<Color>(v))
        return *c;
    if (const Vector4* q = std::get_if<Vector4>(v))
        return Color(*q);
    return Color();
}

Vector4 ShaderPropertySet::GetVector(int id) const
{
    const Value* v = Find(id);
    if (v == nullptr)
        return Vector4::zero;
    if (const Vector4* q = std::get_if<Vector4>(v))
        return *q;
    if (const Color* c = std::get_if<Color>(v))
        return Vector4(*c);
    return Vector4::zero;
}

Matrix4x4 ShaderPropertySet::GetMatrix(int id) const
{
    const Value* v = Find(id);
    if (v == nullptr)
        return Matrix4x4::zero;
    // Matrices have no related kind, so any other stored kind falls through to the zero matrix.
    if (const Matrix4x4* m = std::get_if<Matrix4x4>(v))
        return *m;
    return Matrix4x4::zero;
}

std::shared_ptr<Texture> ShaderPropertySet::GetTexture(int id) const
{
    const Value* v = Find(id);
    if (v == nullptr)
        return nullptr;
    if (const auto* t = std::get_if<std::shared_ptr<Texture>>(v))
        return *t;
    return nullptr;
}

}
