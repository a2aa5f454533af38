/*
 * Keeps one process-wide table of shader values and a set of enabled keywords behind static
 * functions. Setters that take a name hash it and hand both id and name to Put, while setters that
 * take an id pass an empty name. Value getters that take a name hash it and call the getter by id,
 * so both forms reach the same entry. All state sits in g_shader, whose reset callback empties the
 * values and the keywords together.
 */
#include "engine/render/Shader.h"

#include <cstdint>
#include <set>
#include <string>

#include "engine/core/Statics.h"

namespace engine
{

namespace
{

struct ShaderGlobals
{
    ShaderPropertySet values;
    // The std::less<> comparator lets find and contains take a string_view without building a
    // std::string for each lookup.
    std::set<std::string, std::less<>> keywords;
};

// The callback names each field to empty, so a field added to ShaderGlobals needs its own line
// here.
ProcessState<ShaderGlobals> g_shader{[](ShaderGlobals& globals) {
    globals.values.Clear();
    globals.keywords.clear();
}};

// The argument's type picks the kind that is stored: a float stays a float and an int stays an
// int. An empty name leaves a name recorded earlier in place.
void Put(int id, std::string_view name, ShaderPropertySet::Value value)
{
    g_shader->values.Set(id, name, std::move(value));
}

}

int Shader::PropertyToID(std::string_view name)
{
    // FNV-1a: stateless, so no table has to exist before static initialisers ask.
    std::uint32_t hash = 2166136261u;
    for (char c : name)
    {
        // Plain char may be signed, and a byte above 127 would then sign-extend and flip the upper
        // hash bits. The cast keeps ids equal across platforms.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    // Clearing the top bit keeps the id non-negative: 0x811C9DC5 becomes 0x011C9DC5.
    return static_cast<int>(hash & 0x7FFFFFFFu);
}

void Shader::SetGlobalFloat(std::string_view name, float value)
{
    Put(PropertyToID(name), name, value);
}
void Shader::SetGlobalFloat(int id, float value)
{
    Put(id, {}, value);
}
void Shader::SetGlobalInt(std::string_view name, int value)
{
    Put(PropertyToID(name), name, value);
}
void Shader::SetGlobalInt(int id, int value)
{
    Put(id, {}, value);
}
void Shader::SetGlobalVector(std::string_view name, const Vector4& value)
{
    Put(PropertyToID(name), name, value);
}
void Shader::SetGlobalVector(int id, const Vector4& value)
{
    Put(id, {}, value);
}
void Shader::SetGlobalColor(std::string_view name, const Color& value)
{
    Put(PropertyToID(name), name, value);
}
void Shader::SetGlobalColor(int id, const Color& value)
{
    Put(id, {}, value);
}
void Shader::SetGlobalMatrix(std::string_view name, const Matrix4x4& value)
{
    Put(PropertyToID(name), name, value);
}
void Shader::SetGlobalMatrix(int id, const Matrix4x4& value)
{
    Put(id, {}, value);
}
void Shader::SetGlobalTexture(std::string_view name, std::shared_ptr<Texture> value)
{
    Put(PropertyToID(name), name, std::move(value));
}
void Shader::SetGlobalTexture(int id, std::shared_ptr<Texture> value)
{
    Put(id, {}, std::move(value));
}

float Shader::GetGlobalFloat(std::string_view name)
{
    return GetGlobalFloat(PropertyToID(name));
}
float Shader::GetGlobalFloat(int id)
{
    return g_shader->values.GetFloat(id);
}
int Shader::GetGlobalInt(std::string_view name)
{
    return GetGlobalInt(PropertyToID(name));
}
int Shader::GetGlobalInt(int id)
{
    return g_shader->values.GetInt(id);
}
Vector4 Shader::GetGlobalVector(std::string_view name)
{
    return GetGlobalVector(PropertyToID(name));
}
Vector4 Shader::GetGlobalVector(int id)
{
    return g_shader->values.GetVector(id);
}
Color Shader::GetGlobalColor(std::string_view name)
{
    return GetGlobalColor(PropertyToID(name));
}
Color Shader::GetGlobalColor(int id)
{
    return g_shader->values.GetColor(id);
}
Matrix4x4 Shader::GetGlobalMatrix(std::string_view name)
{
    return GetGlobalMatrix(PropertyToID(name));
}
Matrix4x4 Shader::GetGlobalMatrix(int id)
{
    return g_shader->values.GetMatrix(id);
}
std::shared_ptr<Texture> Shader::GetGlobalTexture(std::string_view name)
{
    return GetGlobalTexture(PropertyToID(name));
}
std::shared_ptr<Texture> Shader::GetGlobalTexture(int id)
{
    return g_shader->values.GetTexture(id);
}
bool Shader::HasGlobal(std::string_view name)
{
    return g_shader->values.Has(PropertyToID(name));
}

// Keywords form a set, not a count, so enabling one twice is still undone by a single
// DisableKeyword.
void Shader::EnableKeyword(std::string_view keyword)
{
    g_shader->keywords.emplace(keyword);
}

void Shader::DisableKeyword(std::string_view keyword)
{
    // Erasing through the iterator avoids making a std::string key, and a keyword that is not
    // enabled is left alone without error.
    if (auto it = g_shader->keywords.find(keyword); it != g_shader->keywords.end())
        g_shader->keywords.erase(it);
}

bool Shader::IsKeywordEnabled(std::string_view keyword)
{
    return g_shader->keywords.contains(keyword);
}

// Refers to the live table, so later sets and resets show through a reference the caller has kept.
const ShaderPropertySet& Shader::globals()
{
    return g_shader->values;
}

void Shader::ResetForTests()
{
    g_shader.ResetNow();
}

}
