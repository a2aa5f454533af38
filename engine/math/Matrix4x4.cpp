/*
 * Implements indexing, decomposition, inversion, transformation and the factory functions of a
 * matrix that multiplies column vectors. The elements are sixteen named fields, so indexed access
 * goes through a table of member pointers, while the hot arithmetic names the fields directly. TRS
 * builds on Rotate, and LookAt on TRS; rotation and lossyScale read the same columns back. The
 * determinant and the inverse share one set of 2x2 minors, so both must agree on their order.
 */
#include "engine/math/Matrix4x4.h"

#include "engine/math/Mathf.h"

#include <array>
#include <cassert>
#include <cmath>

namespace engine
{

namespace
{

// Column-major order, so kElements[row + column * 4] names field mRC.
constexpr std::array<float Matrix4x4::*, 16> kElements = {
    &Matrix4x4::m00, &Matrix4x4::m10, &Matrix4x4::m20, &Matrix4x4::m30, &Matrix4x4::m01, &Matrix4x4::m11,
    &Matrix4x4::m21, &Matrix4x4::m31, &Matrix4x4::m02, &Matrix4x4::m12, &Matrix4x4::m22, &Matrix4x4::m32,
    &Matrix4x4::m03, &Matrix4x4::m13, &Matrix4x4::m23, &Matrix4x4::m33,
};

}

float& Matrix4x4::operator()(int row, int column)
{
    // The range check exists only in builds with assertions enabled. A bad column would otherwise
    // index past the table, while a bad row can silently land in the next column: (4, 0) is the
    // element (0, 1).
    assert(row >= 0 && row < 4 && column >= 0 && column < 4);
    return this->*kElements[static_cast<std::size_t>(row + column * 4)];
}

float Matrix4x4::operator()(int row, int column) const
{
    assert(row >= 0 && row < 4 && column >= 0 && column < 4);
    return this->*kElements[static_cast<std::size_t>(row + column * 4)];
}

float& Matrix4x4::operator[](int index)
{
    assert(index >= 0 && index < 16);
    return this->*kElements[static_cast<std::size_t>(index)];
}

float Matrix4x4::operator[](int index) const
{
    assert(index >= 0 && index < 16);
    return this->*kElements[static_cast<std::size_t>(index)];
}

Vector4 Matrix4x4::GetColumn(int index) const
{
    const Matrix4x4& m = *this;
    return {m(0, index), m(1, index), m(2, index), m(3, index)};
}

Vector4 Matrix4x4::GetRow(int index) const
{
    const Matrix4x4& m = *this;
    return {m(index, 0), m(index, 1), m(index, 2), m(index, 3)};
}

void Matrix4x4::SetColumn(int index, Vector4 column)
{
    Matrix4x4& m = *this;
    m(0, index) = column.x;
    m(1, index) = column.y;
    m(2, index) = column.z;
    m(3, index) = column.w;
}

void Matrix4x4::SetRow(int index, Vector4 row)
{
    Matrix4x4& m = *this;
    m(index, 0) = row.x;
    m(index, 1) = row.y;
    m(index, 2) = row.z;
    m(index, 3) = row.w;
}

// Column 0 is not read, so a flip or stretch of the x axis alone does not show in the result.
Quaternion Matrix4x4::rotation() const
{
    // Column 2 is the image of forward and column 1 of up; LookRotation
    // discards their lengths and re-orthogonalises, which removes scale.
    return Quaternion::LookRotation(Vector3{m02, m12, m22}, Vector3{m01, m11, m21});
}

Vector3 Matrix4x4::lossyScale() const
{
    // TRS multiplies each rotation column by one scale component, so a column's length gives back
    // that component's size. The bottom row is ignored.
    return {Vector3{m00, m10, m20}.magnitude(), Vector3{m01, m11, m21}.magnitude(),
            Vector3{m02, m12, m22}.magnitude()};
}

bool Matrix4x4::isIdentity() const
{
    for (int i = 0; i < 16; ++i)
        if ((*this)[i] != identity[i])
            return false;
    return true;
}

namespace
{

/// The 2x2 minors of the top two (s) and bottom two (c) rows, shared by the
/// determinant and the inverse (Laplace expansion).
struct Minors
{
    // The column pairs run 01, 02, 03, 12, 13, 23 in both groups. inverse() unpacks the fields by
    // position, so changing their declaration order would silently mix up the minors.
    float s0, s1, s2, s3, s4, s5;
    float c0, c1, c2, c3, c4, c5;

    explicit Minors(const Matrix4x4& m)
        : s0(m.m00 * m.m11 - m.m10 * m.m01), s1(m.m00 * m.m12 - m.m10 * m.m02),
          s2(m.m00 * m.m13 - m.m10 * m.m03), s3(m.m01 * m.m12 - m.m11 * m.m02),
          s4(m.m01 * m.m13 - m.m11 * m.m03), s5(m.m02 * m.m13 - m.m12 * m.m03),
          c0(m.m20 * m.m31 - m.m30 * m.m21), c1(m.m20 * m.m32 - m.m30 * m.m22),
          c2(m.m20 * m.m33 - m.m30 * m.m23), c3(m.m21 * m.m32 - m.m31 * m.m22),
          c4(m.m21 * m.m33 - m.m31 * m.m23), c5(m.m22 * m.m33 - m.m32 * m.m23)
    {
    }

    // Each top minor is multiplied by the bottom minor of the other two columns, so the indices
    // add up to 5. For a diagonal of 2, 3, 4, 5 only s0 * c5 = 6 * 20 = 120 remains.
    float Determinant() const { return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0; }
};

}

float Matrix4x4::determinant() const
{
    return Minors(*this).Determinant();
}

Matrix4x4 Matrix4x4::inverse() const
{
    const Minors n(*this);
    const auto [s0, s1, s2, s3, s4, s5, c0, c1, c2, c3, c4, c5] = n;
    float det = n.Determinant();
    // The test is exact rather than a tolerance, because a small determinant can be legitimate: a
    // uniform scale of 0.001 has about 1e-9. Overflow or NaN in the elements also ends here, so
    // callers can recognise failure by the zero matrix.
    if (det == 0.0f || !std::isfinite(det))
        return zero;
    float k = 1.0f / det;

    // The result is the transposed cofactor matrix divided by the determinant. Its first two
    // columns use the bottom minors and its last two the top ones. For the diagonal 2, 3, 4, 5,
    // m00 becomes 3 * 20 / 120 = 0.5.
    Matrix4x4 r;
    r.m00 = (m11 * c5 - m12 * c4 + m13 * c3) * k;
    r.m01 = (-m01 * c5 + m02 * c4 - m03 * c3) * k;
    r.m02 = (m31 * s5 - m32 * s4 + m33 * s3) * k;
    r.m03 = (-m21 * s5 + m22 * s4 - m23 * s3) * k;
    r.m10 = (-m10 * c5 + m12 * c2 - m13 * c1) * k;
    r.m11 = (m00 * c5 - m02 * c2 + m03 * c1) * k;
    r.m12 = (-m30 * s5 + m32 * s2 - m33 * s1) * k;
    r.m13 = (m20 * s5 - m22 * s2 + m23 * s1) * k;
    r.m20 = (m10 * c4 - m11 * c2 + m13 * c0) * k;
    r.m21 = (-m00 * c4 + m01 * c2 - m03 * c0) * k;
    r.m22 = (m30 * s4 - m31 * s2 + m33 * s0) * k;
    r.m23 = (-m20 * s4 + m21 * s2 - m23 * s0) * k;
    r.m30 = (-m10 * c3 + m11 * c1 - m12 * c0) * k;
    r.m31 = (m00 * c3 - m01 * c1 + m02 * c0) * k;
    r.m32 = (-m30 * s3 + m31 * s1 - m32 * s0) * k;
    r.m33 = (m20 * s3 - m21 * s1 + m22 * s0) * k;
    return r;
}

Matrix4x4 Matrix4x4::transpose() const
{
    // The constructor takes columns, so passing the rows swaps the two.
    return {GetRow(0), GetRow(1), GetRow(2), GetRow(3)};
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const
{
    // For an affine matrix, with bottom row 0, 0, 0, 1, w is 1 and the division changes nothing. A
    // projection can give w = 0, and the result is then infinite or NaN.
    float w = m30 * p.x + m31 * p.y + m32 * p.z + m33;
    float k = 1.0f / w;
    return {(m00 * p.x + m01 * p.y + m02 * p.z + m03) * k, (m10 * p.x + m11 * p.y + m12 * p.z + m13) * k,
            (m20 * p.x + m21 * p.y + m22 * p.z + m23) * k};
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const
{
    // The bottom row is left out, so a projection matrix would give undivided coordinates here.
    return {m00 * p.x + m01 * p.y + m02 * p.z + m03, m10 * p.x + m11 * p.y + m12 * p.z + m13,
            m20 * p.x + m21 * p.y + m22 * p.z + m23};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const
{
    // Leaving out the fourth column is what drops the translation. The result keeps any scale, so
    // a unit direction may need normalising again.
    return {m00 * v.x + m01 * v.y + m02 * v.z, m10 * v.x + m11 * v.y + m12 * v.z,
            m20 * v.x + m21 * v.y + m22 * v.z};
}

std::string Matrix4x4::ToString() const
{
    // One row per line, tab-separated.
    std::string out;
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
        {
            out += Mathf::FormatFixed((*this)(row, column), 5);
            // The last row ends with a newline too, so the text is always four complete lines.
            out += column < 3 ? '\t' : '\n';
        }
    }
    return out;
}

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale)
{
    // Scaling the columns of the rotation equals rotation * scale, and writing the last column
    // adds the translation, which saves two full matrix products. With no rotation, scale.x = 2
    // and position.x = 5 take x = 1 to 7.
    Matrix4x4 m = Rotate(rotation);
    m.m00 *= scale.x;
    m.m10 *= scale.x;
    m.m20 *= scale.x;
    m.m01 *= scale.y;
    m.m11 *= scale.y;
    m.m21 *= scale.y;
    m.m02 *= scale.z;
    m.m12 *= scale.z;
    m.m22 *= scale.z;
    m.m03 = position.x;
    m.m13 = position.y;
    m.m23 = position.z;
    return m;
}

Matrix4x4 Matrix4x4::Translate(Vector3 vector)
{
    Matrix4x4 m = identity;
    m.m03 = vector.x;
    m.m13 = vector.y;
    m.m23 = vector.z;
    return m;
}

// Expects a unit quaternion; another length would mix scale and distortion into the result. A
// quarter turn about z has z = w = 0.7071, so zz and wz are 1 and column 0 becomes (0, 1, 0): x
// turns into y.
Matrix4x4 Matrix4x4::Rotate(Quaternion q)
{
    float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    Matrix4x4 m = identity;
    m.m00 = 1.0f - (yy + zz);
    m.m10 = xy + wz;
    m.m20 = xz - wy;
    m.m01 = xy - wz;
    m.m11 = 1.0f - (xx + zz);
    m.m21 = yz + wx;
    m.m02 = xz + wy;
    m.m12 = yz - wx;
    m.m22 = 1.0f - (xx + yy);
    return m;
}

Matrix4x4 Matrix4x4::Scale(Vector3 vector)
{
    Matrix4x4 m = identity;
    m.m00 = vector.x;
    m.m11 = vector.y;
    m.m22 = vector.z;
    return m;
}

Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float zNear, float zFar)
{
    float cotangent = 1.0f / std::tan(fov * Mathf::Deg2Rad * 0.5f);
    float depth = zNear - zFar;
    // Starts from zero, not identity, because m33 must be 0: together with m32 = -1 this makes w
    // equal to -z, the distance in front of the camera.
    Matrix4x4 m;
    m.m00 = cotangent / aspect;
    m.m11 = cotangent;
    // Maps the near plane to -1 and the far plane to 1 after the divide. With zNear 1 and zFar 3,
    // m22 is -2 and m23 is -3: z = -1 gives -1 / 1, and z = -3 gives 3 / 3. The planes must
    // differ, or depth is 0.
    m.m22 = (zFar + zNear) / depth;
    m.m23 = 2.0f * zFar * zNear / depth;
    m.m32 = -1.0f;
    return m;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar)
{
    Matrix4x4 m = identity;
    // Each axis is scaled to a width of 2 and then centred: left 0 and right 10 give 0.2 * x - 1.
    // Opposite bounds must differ. The z scale is negative because the view looks down -z.
    m.m00 = 2.0f / (right - left);
    m.m11 = 2.0f / (top - bottom);
    m.m22 = -2.0f / (zFar - zNear);
    m.m03 = -(right + left) / (right - left);
    m.m13 = -(top + bottom) / (top - bottom);
    m.m23 = -(zFar + zNear) / (zFar - zNear);
    return m;
}

Matrix4x4 Matrix4x4::LookAt(Vector3 from, Vector3 to, Vector3 up)
{
    // This places an object and is not a view matrix. Its +z axis points at the target, whereas
    // Perspective looks down -z, so inverting it is not enough to pair the two.
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one);
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b)
{
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
        {
            // The right operand acts first on a vector: (a * b) * v equals a * (b * v). Writing
            // into r keeps a and b intact while they are still being read.
            r(row, column) = a(row, 0) * b(0, column) + a(row, 1) * b(1, column) + a(row, 2) * b(2, column) +
                             a(row, 3) * b(3, column);
        }
    }
    return r;
}

Vector4 operator*(const Matrix4x4& m, Vector4 v)
{
    // No divide by w follows. A w of 1 applies the translation and a w of 0 leaves it out.
    return {m.m00 * v.x + m.m01 * v.y + m.m02 * v.z + m.m03 * v.w,
            m.m10 * v.x + m.m11 * v.y + m.m12 * v.z + m.m13 * v.w,
            m.m20 * v.x + m.m21 * v.y + m.m22 * v.z + m.m23 * v.w,
            m.m30 * v.x + m.m31 * v.y + m.m32 * v.z + m.m33 * v.w};
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b)
{
    for (int column = 0; column < 4; ++column)
        if (!(a.GetColumn(column) == b.GetColumn(column)))
            return false;
    return true;
}

}
