#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

#include <string>

namespace engine
{

/// A 4x4 float matrix acting on column vectors (M * v), stored column by
/// column; field mRC is row R, column C. TRS(t, r, s) maps a local point p to
/// t + r * (s * p). Equality compares columns approximately.
struct Matrix4x4
{
    float m00 = 0.0f, m10 = 0.0f, m20 = 0.0f, m30 = 0.0f;
    float m01 = 0.0f, m11 = 0.0f, m21 = 0.0f, m31 = 0.0f;
    float m02 = 0.0f, m12 = 0.0f, m22 = 0.0f, m32 = 0.0f;
    float m03 = 0.0f, m13 = 0.0f, m23 = 0.0f, m33 = 0.0f;

    /// The zero matrix.
    constexpr Matrix4x4() = default;
    constexpr Matrix4x4(Vector4 column0, Vector4 column1, Vector4 column2, Vector4 column3)
        : m00(column0.x), m10(column0.y), m20(column0.z), m30(column0.w), m01(column1.x), m11(column1.y),
          m21(column1.z), m31(column1.w), m02(column2.x), m12(column2.y), m22(column2.z), m32(column2.w),
          m03(column3.x), m13(column3.y), m23(column3.z), m33(column3.w)
    {
    }

    static const Matrix4x4 identity;
    static const Matrix4x4 zero;

    /// row and column must be 0..3.
    float& operator()(int row, int column);
    float operator()(int row, int column) const;
    /// Column-major index 0..15 (index = row + column * 4).
    float& operator[](int index);
    float operator[](int index) const;

    Vector4 GetColumn(int index) const;
    Vector4 GetRow(int index) const;
    void SetColumn(int index, Vector4 column);
    void SetRow(int index, Vector4 row);
    /// The translation part (last column).
    Vector3 GetPosition() const { return {m03, m13, m23}; }
    /// The rotation of the upper 3x3 part, ignoring scale (and shear).
    Quaternion rotation() const;
    /// Lengths of the first three columns; a mirrored matrix reports positive scale.
    Vector3 lossyScale() const;
    bool isIdentity() const;
    float determinant() const;
    /// The zero matrix when this one is singular.
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    /// Transforms a point, dividing by the resulting w (for projections).
    Vector3 MultiplyPoint(Vector3 point) const;
    /// Transforms a point by an affine matrix (no perspective divide); faster.
    Vector3 MultiplyPoint3x4(Vector3 point) const;
    /// Transforms a direction: rotation and scale, no translation.
    Vector3 MultiplyVector(Vector3 vector) const;
    void SetTRS(Vector3 position, Quaternion rotation, Vector3 scale)
    {
        *this = TRS(position, rotation, scale);
    }
    std::string ToString() const;

    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    static Matrix4x4 Translate(Vector3 vector);
    static Matrix4x4 Rotate(Quaternion rotation);
    static Matrix4x4 Scale(Vector3 vector);
    static Matrix4x4 Inverse(const Matrix4x4& m) { return m.inverse(); }
    static Matrix4x4 Transpose(const Matrix4x4& m) { return m.transpose(); }
    /// Projection into OpenGL-style clip space (view space looks down -z,
    /// depth -1..1); fov is the vertical field of view in degrees.
    static Matrix4x4 Perspective(float fov, float aspect, float zNear, float zFar);
    /// Orthographic projection into OpenGL-style clip space.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    /// Object-to-world matrix placed at from, with its z axis towards to and
    /// its y axis as close to up as possible.
    static Matrix4x4 LookAt(Vector3 from, Vector3 to, Vector3 up);

    friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
    friend Vector4 operator*(const Matrix4x4& m, Vector4 v);
    friend bool operator==(const Matrix4x4& a, const Matrix4x4& b);
};

inline constexpr Matrix4x4 Matrix4x4::identity{
    {1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};
inline constexpr Matrix4x4 Matrix4x4::zero{};

}
