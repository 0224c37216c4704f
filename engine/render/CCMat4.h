// Small 4x4 matrix and 3-vector library of the matrix stacks. Matrices are column-major (elements
// 12, 13, 14 hold the translation), the layout GL takes without transposing. Each function writes
// its result through its first argument and returns it (null on failure, output untouched).
#pragma once

namespace engine {

struct CCMat4 {
    float mat[16];
};

struct CCVec3 {
    float x, y, z;
};

struct CCVec4 {
    float x, y, z, w;
};

// The degrees-to-radians constant the projection uses (not the exact pi / 180).
constexpr float kDegreesToRadians = 0.017453f;
inline float degreesToRadians(float degrees) { return degrees * kDegreesToRadians; }

CCMat4* mat4Identity(CCMat4* out);
CCMat4* mat4Assign(CCMat4* out, const CCMat4* m);
bool mat4AreEqual(const CCMat4* a, const CCMat4* b);
// out = a x b; out may be either input.
CCMat4* mat4Multiply(CCMat4* out, const CCMat4* a, const CCMat4* b);
CCMat4* mat4Translation(CCMat4* out, float x, float y, float z);
CCMat4* mat4Scaling(CCMat4* out, float x, float y, float z);
// Gauss-Jordan with full pivoting; null for a singular matrix.
CCMat4* mat4Inverse(CCMat4* out, const CCMat4* m);
// Null when aspect is 0, far - near is 0 or the angle's sine is 0.
CCMat4* mat4Perspective(CCMat4* out, float fovYDegrees, float aspect, float zNear, float zFar);
CCMat4* mat4Orthographic(CCMat4* out, float left, float right, float bottom, float top, float zNear, float zFar);
CCMat4* mat4LookAt(CCMat4* out, const CCVec3* eye, const CCVec3* centre, const CCVec3* up);

CCVec3* vec3Set(CCVec3* out, float x, float y, float z);
CCVec3* vec3Assign(CCVec3* out, const CCVec3* v);
CCVec3* vec3Subtract(CCVec3* out, const CCVec3* a, const CCVec3* b);
CCVec3* vec3Cross(CCVec3* out, const CCVec3* a, const CCVec3* b);
float vec3Length(const CCVec3* v);
// A zero vector gives non-finite components.
CCVec3* vec3Normalize(CCVec3* out, const CCVec3* v);
// (x, y, z, 1) times m, divided by the resulting w.
CCVec3* vec3TransformCoord(CCVec3* out, const CCVec3* v, const CCMat4* m);

CCVec4* vec4Set(CCVec4* out, float x, float y, float z, float w);
CCVec4* vec4Transform(CCVec4* out, const CCVec4* v, const CCMat4* m);

} // namespace engine
