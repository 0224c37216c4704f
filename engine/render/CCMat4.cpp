/*
 * Provides 4x4 matrix and vector arithmetic for building projection and view transforms and
 * applying them to points. Matrices are stored column by column, with translation in elements 12
 * to 14, and vectors are columns multiplied from the right. Functions write through out and return
 * it, so calls can be nested; mat4Inverse and mat4Perspective return null instead when there is no
 * result.
 */
#include "engine/render/CCMat4.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace engine {

CCMat4* mat4Identity(CCMat4* out)
{
    std::memset(out->mat, 0, sizeof(out->mat));
    out->mat[0] = out->mat[5] = out->mat[10] = out->mat[15] = 1.0f;
    return out;
}

CCMat4* mat4Assign(CCMat4* out, const CCMat4* m)
{
    if (out != m)
        std::memcpy(out->mat, m->mat, sizeof(out->mat));
    return out;
}

bool mat4AreEqual(const CCMat4* a, const CCMat4* b)
{
    for (int i = 0; i < 16; ++i) {
        // The tolerance is absolute, so for elements of magnitude 2 and more, where neighbouring
        // floats lie further apart, this amounts to an exact comparison.
        if (std::fabs(a->mat[i] - b->mat[i]) > 1.1920929e-7f)
            return false;
    }
    return true;
}

// The product applies b first, then a: a translation by 10 times a scaling by 2 takes x 1 to 12.
// The result is built in r, so out may be a or b.
CCMat4* mat4Multiply(CCMat4* out, const CCMat4* a, const CCMat4* b)
{
    float r[16];
    const float* m1 = a->mat;
    const float* m2 = b->mat;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            r[col * 4 + row] = m1[row] * m2[col * 4] + m1[4 + row] * m2[col * 4 + 1] + m1[8 + row] * m2[col * 4 + 2] +
                               m1[12 + row] * m2[col * 4 + 3];
        }
    }
    std::memcpy(out->mat, r, sizeof(r));
    return out;
}

CCMat4* mat4Translation(CCMat4* out, float x, float y, float z)
{
    mat4Identity(out);
    out->mat[12] = x;
    out->mat[13] = y;
    out->mat[14] = z;
    return out;
}

CCMat4* mat4Scaling(CCMat4* out, float x, float y, float z)
{
    mat4Identity(out);
    out->mat[0] = x;
    out->mat[5] = y;
    out->mat[10] = z;
    return out;
}

namespace {
// Gauss-Jordan elimination with full pivoting on a 4x4 (in place). Works on either storage order,
// since the inverse of the transpose is the transpose of the inverse. False on a zero pivot.
bool mat4GaussJordan(float a[16])
{
    // ipiv marks columns that have had their pivot; indxr and indxc record the row and column of
    // each pivot so the swaps can be undone at the end.
    int indxc[4], indxr[4], ipiv[4] = {0, 0, 0, 0};
    int irow = 0, icol = 0;
    for (int i = 0; i < 4; ++i) {
        float big = 0.0f;
        for (int j = 0; j < 4; ++j) {
            if (ipiv[j] == 1)
                continue;
            for (int k = 0; k < 4; ++k) {
                if (ipiv[k] == 0 && std::fabs(a[j * 4 + k]) >= big) {
                    big = std::fabs(a[j * 4 + k]);
                    irow = j;
                    icol = k;
                }
            }
        }
        ++ipiv[icol];
        if (irow != icol) {
            for (int l = 0; l < 4; ++l)
                std::swap(a[irow * 4 + l], a[icol * 4 + l]);
        }
        indxr[i] = irow;
        indxc[i] = icol;
        // The largest remaining element is zero, so the matrix is singular. The array is already
        // partly changed, which is why mat4Inverse passes a copy.
        if (a[icol * 4 + icol] == 0.0f)
            return false;
        float pivinv = 1.0f / a[icol * 4 + icol];
        // Putting 1 in the pivot's place before scaling leaves the reciprocal there (a pivot of 4
        // becomes 0.25), so the inverse grows in the same 16 floats.
        a[icol * 4 + icol] = 1.0f;
        for (int l = 0; l < 4; ++l)
            a[icol * 4 + l] *= pivinv;
        for (int ll = 0; ll < 4; ++ll) {
            if (ll == icol)
                continue;
            float dum = a[ll * 4 + icol];
            a[ll * 4 + icol] = 0.0f;
            for (int l = 0; l < 4; ++l)
                a[ll * 4 + l] -= a[icol * 4 + l] * dum;
        }
    }
    // Row swaps in the input become column swaps in the inverse, undone in reverse order.
    for (int l = 3; l >= 0; --l) {
        if (indxr[l] != indxc[l]) {
            for (int k = 0; k < 4; ++k)
                std::swap(a[k * 4 + indxr[l]], a[k * 4 + indxc[l]]);
        }
    }
    return true;
}
} // namespace

CCMat4* mat4Inverse(CCMat4* out, const CCMat4* m)
{
    float work[16];
    std::memcpy(work, m->mat, sizeof(work));
    if (!mat4GaussJordan(work))
        return nullptr;
    std::memcpy(out->mat, work, sizeof(work));
    return out;
}

// Returns null and leaves out untouched when a divisor would be zero. With 90 degrees and aspect
// 2, cot is 1 and mat[0] is 0.5. Element 11 makes w equal to -z, so dividing by w shrinks distant
// points.
CCMat4* mat4Perspective(CCMat4* out, float fovYDegrees, float aspect, float zNear, float zFar)
{
    float r = degreesToRadians(fovYDegrees * 0.5f);
    float deltaZ = zFar - zNear;
    float s = std::sin(r);
    if (deltaZ == 0.0f || s == 0.0f || aspect == 0.0f)
        return nullptr;
    float cot = std::cos(r) / s;
    std::memset(out->mat, 0, sizeof(out->mat));
    out->mat[0] = cot / aspect;
    out->mat[5] = cot;
    out->mat[10] = -(zFar + zNear) / deltaZ;
    out->mat[11] = -1.0f;
    out->mat[14] = -2.0f * zNear * zFar / deltaZ;
    return out;
}

// The bounds of each pair must differ, since their differences are divisors. With left 0 and right
// 480, x 0 maps to -1 and x 480 to 1.
CCMat4* mat4Orthographic(CCMat4* out, float left, float right, float bottom, float top, float zNear, float zFar)
{
    std::memset(out->mat, 0, sizeof(out->mat));
    out->mat[0] = 2.0f / (right - left);
    out->mat[5] = 2.0f / (top - bottom);
    out->mat[10] = -2.0f / (zFar - zNear);
    out->mat[12] = -((right + left) / (right - left));
    out->mat[13] = -((top + bottom) / (top - bottom));
    out->mat[14] = -((zFar + zNear) / (zFar - zNear));
    out->mat[15] = 1.0f;
    return out;
}

// The eye must differ from centre, and up must not be parallel to the view direction, or a zero
// vector is normalised. The side vector s needs normalising because up need not be perpendicular
// to f; u is then already of unit length.
CCMat4* mat4LookAt(CCMat4* out, const CCVec3* eye, const CCVec3* centre, const CCVec3* up)
{
    CCVec3 f, u0, s, u;
    vec3Subtract(&f, centre, eye);
    vec3Normalize(&f, &f);
    vec3Normalize(&u0, up);
    vec3Cross(&s, &f, &u0);
    vec3Normalize(&s, &s);
    vec3Cross(&u, &s, &f);

    CCMat4 rotation;
    mat4Identity(&rotation);
    rotation.mat[0] = s.x;
    rotation.mat[4] = s.y;
    rotation.mat[8] = s.z;
    rotation.mat[1] = u.x;
    rotation.mat[5] = u.y;
    rotation.mat[9] = u.z;
    rotation.mat[2] = -f.x;
    rotation.mat[6] = -f.y;
    rotation.mat[10] = -f.z;

    CCMat4 translation;
    mat4Translation(&translation, -eye->x, -eye->y, -eye->z);
    // Translation acts first, moving the eye to the origin before the axes are turned.
    return mat4Multiply(out, &rotation, &translation);
}

CCVec3* vec3Set(CCVec3* out, float x, float y, float z)
{
    out->x = x;
    out->y = y;
    out->z = z;
    return out;
}

CCVec3* vec3Assign(CCVec3* out, const CCVec3* v)
{
    *out = *v;
    return out;
}

CCVec3* vec3Subtract(CCVec3* out, const CCVec3* a, const CCVec3* b)
{
    return vec3Set(out, a->x - b->x, a->y - b->y, a->z - b->z);
}

// The components are computed before vec3Set writes them, so out may be a or b.
CCVec3* vec3Cross(CCVec3* out, const CCVec3* a, const CCVec3* b)
{
    return vec3Set(out, a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x);
}

float vec3Length(const CCVec3* v) { return std::sqrt(v->x * v->x + v->y * v->y + v->z * v->z); }

// The vector must not have zero length, since the length is a divisor.
CCVec3* vec3Normalize(CCVec3* out, const CCVec3* v)
{
    float k = 1.0f / vec3Length(v);
    return vec3Set(out, v->x * k, v->y * k, v->z * k);
}

CCVec4* vec4Set(CCVec4* out, float x, float y, float z, float w)
{
    out->x = x;
    out->y = y;
    out->z = z;
    out->w = w;
    return out;
}

CCVec4* vec4Transform(CCVec4* out, const CCVec4* v, const CCMat4* m)
{
    const float* e = m->mat;
    CCVec4 r;
    r.x = v->x * e[0] + v->y * e[4] + v->z * e[8] + v->w * e[12];
    r.y = v->x * e[1] + v->y * e[5] + v->z * e[9] + v->w * e[13];
    r.z = v->x * e[2] + v->y * e[6] + v->z * e[10] + v->w * e[14];
    r.w = v->x * e[3] + v->y * e[7] + v->z * e[11] + v->w * e[15];
    *out = r;
    return out;
}

// Treats v as a point with w 1 and divides by the resulting w, which must not be zero; under
// mat4Perspective that excludes points with z 0.
CCVec3* vec3TransformCoord(CCVec3* out, const CCVec3* v, const CCMat4* m)
{
    CCVec4 in, r;
    vec4Set(&in, v->x, v->y, v->z, 1.0f);
    vec4Transform(&r, &in, m);
    return vec3Set(out, r.x / r.w, r.y / r.w, r.z / r.w);
}

} // namespace engine
