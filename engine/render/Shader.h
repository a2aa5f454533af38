#pragma once

#include <memory>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector4.h"
#include "engine/render/ShaderPropertySet.h"
#include "engine/render/Texture.h"

namespace engine
{

/// Property ids and the global shader values every material sees (values a material or a
/// renderer's property block does not set itself). Headless: the values are kept for
/// inspection and for a renderer. ResetAllStatics clears the values and global keywords.
struct Shader
{
    Shader() = delete;

    /// A stable id for a property name: a 31-bit hash of the name, the same in every run and
    /// after every reset, so ids may be cached in statics of any lifetime.
    static int PropertyToID(std::string_view name);

    static void SetGlobalFloat(std::string_view name, float value);
    static void SetGlobalFloat(int id, float value);
    static void SetGlobalInt(std::string_view name, int value);
    static void SetGlobalInt(int id, int value);
    static void SetGlobalVector(std::string_view name, const Vector4& value);
    static void SetGlobalVector(int id, const Vector4& value);
    static void SetGlobalColor(std::string_view name, const Color& value);
    static void SetGlobalColor(int id, const Color& value);
    static void SetGlobalMatrix(std::string_view name, const Matrix4x4& value);
    static void SetGlobalMatrix(int id, const Matrix4x4& value);
    static void SetGlobalTexture(std::string_view name, std::shared_ptr<Texture> value);
    static void SetGlobalTexture(int id, std::shared_ptr<Texture> value);

    /// Zero values (null texture) for names never set; see ShaderPropertySet for conversions.
    static float GetGlobalFloat(std::string_view name);
    static float GetGlobalFloat(int id);
    static int GetGlobalInt(std::string_view name);
    static int GetGlobalInt(int id);
    static Vector4 GetGlobalVector(std::string_view name);
    static Vector4 GetGlobalVector(int id);
    static Color GetGlobalColor(std::string_view name);
    static Color GetGlobalColor(int id);
    static Matrix4x4 GetGlobalMatrix(std::string_view name);
    static Matrix4x4 GetGlobalMatrix(int id);
    static std::shared_ptr<Texture> GetGlobalTexture(std::string_view name);
    static std::shared_ptr<Texture> GetGlobalTexture(int id);
    static bool HasGlobal(std::string_view name);

    static void EnableKeyword(std::string_view keyword);
    static void DisableKeyword(std::string_view keyword);
    static bool IsKeywordEnabled(std::string_view keyword);

    /// Every global value set since the last reset.
    static const ShaderPropertySet& globals();

    static void ResetForTests();
};

}
