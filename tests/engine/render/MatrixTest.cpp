// 4x4 matrix math and the three matrix stacks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/render/CCMat4.h"
#include "engine/render/CCMatrixStack.h"

using namespace engine;

namespace {

// The math functions return their output pointer, which is why the call can be dereferenced at
// once. The result is copied out before the local m ends.
CCMat4 identity()
{
    CCMat4 m;
    return *mat4Identity(&m);
}

CCMat4 translation(float x, float y, float z)
{
    CCMat4 m;
    return *mat4Translation(&m, x, y, z);
}

// Compares bits, which is stricter than ==: a -0 in place of 0 would fail. It suits matrices that
// were set to identity, not ones computed to it.
bool isIdentity(const CCMat4& m)
{
    CCMat4 id = identity();
    return std::memcmp(m.mat, id.mat, sizeof m.mat) == 0;
}

// A tolerance of 0 demands equal values and is used where a matrix must be untouched or set
// directly.
void expectNear(const CCMat4& a, const CCMat4& b, float tolerance = 1e-5f)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(a.mat[i], b.mat[i], tolerance) << "element " << i;
}

TEST(Mat4Test, MultiplyIsColumnMajorAndMayAlias)
{
    CCMat4 t = translation(1, 2, 3);
    CCMat4 s;
    mat4Scaling(&s, 2, 2, 2);
    CCMat4 ts;
    // The right-hand matrix acts first: (1, 1, 1) doubles to (2, 2, 2) and moves by (1, 2, 3) to
    // (3, 4, 5). The other order would give (4, 6, 8).
    mat4Multiply(&ts, &t, &s); // scale first, then translate
    CCVec3 p{1, 1, 1}, out;
    vec3TransformCoord(&out, &p, &ts);
    EXPECT_FLOAT_EQ(out.x, 3);
    EXPECT_FLOAT_EQ(out.y, 4);
    EXPECT_FLOAT_EQ(out.z, 5);
    // The product must be finished before the output is written, or later elements would be
    // computed from overwritten ones. This call destroys t, so the second alias check builds its
    // own t2.
    mat4Multiply(&t, &t, &s); // out is the first input
    expectNear(t, ts);
    CCMat4 s2 = s;
    CCMat4 t2 = translation(1, 2, 3);
    mat4Multiply(&s2, &t2, &s2); // out is the second input
    expectNear(s2, ts);
}

TEST(Mat4Test, InverseOfTranslationAndGeneralMatrix)
{
    CCMat4 t = translation(5, -6, 7), inverse;
    ASSERT_NE(mat4Inverse(&inverse, &t), nullptr);
    expectNear(inverse, translation(-5, 6, -7));

    // A general invertible matrix: m x inverse(m) is the identity.
    CCMat4 m = {{2, 1, 0, 0, -1, 3, 0.5f, 0, 0, 2, 4, 0, 7, -3, 1, 1}};
    ASSERT_NE(mat4Inverse(&inverse, &m), nullptr);
    CCMat4 product;
    // Multiplying back tests the inverse without a table of expected numbers, and the tolerance
    // covers the rounding of both steps.
    mat4Multiply(&product, &m, &inverse);
    expectNear(product, identity(), 1e-5f);
}

TEST(Mat4Test, InverseOfSingularMatrixFailsAndLeavesOutputUntouched)
{
    CCMat4 singular = identity();
    // With column-major storage these four elements, four apart, form one row. A zero row makes
    // the determinant 0, so no inverse exists.
    singular.mat[1] = singular.mat[5] = singular.mat[9] = singular.mat[13] = 0; // a zero row
    // An output unlike identity or zero, so that even a partial write before the failure is
    // noticed.
    CCMat4 out = translation(9, 9, 9);
    EXPECT_EQ(mat4Inverse(&out, &singular), nullptr);
    expectNear(out, translation(9, 9, 9), 0);
}

TEST(Mat4Test, OrthographicMapsTheBoxToClipSpace)
{
    CCMat4 ortho;
    mat4Orthographic(&ortho, 0, 1024, 0, 768, -1024, 1024);
    // Listed column by column, so the last four numbers are the translation. x = 1024 becomes 1024
    // x 2 / 1024 - 1 = 1, and y = 768 becomes 1 in the same way. The z offset is 0 because the
    // depth range is symmetric.
    const float expected[16] = {2.0f / 1024, 0, 0, 0, 0, 2.0f / 768, 0, 0, 0, 0, -2.0f / 2048, 0, -1, -1, 0, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(ortho.mat[i], expected[i]) << i;
    CCVec3 corner{1024, 768, 0}, out;
    vec3TransformCoord(&out, &corner, &ortho);
    EXPECT_FLOAT_EQ(out.x, 1);
    EXPECT_FLOAT_EQ(out.y, 1);
}

TEST(Mat4Test, PerspectiveUsesTheShortDegreeConstantAndRejectsBadInput)
{
    CCMat4 p;
    ASSERT_NE(mat4Perspective(&p, 60, 4.0f / 3.0f, 0.1f, 1500), nullptr);
    // Half of the 60 degree angle. The factor is a shortened pi / 180 and must match the one in
    // mat4Perspective, since a more exact value could fall outside the narrow float comparison.
    float r = 30 * 0.017453f;
    float cot = std::cos(r) / std::sin(r);
    EXPECT_FLOAT_EQ(p.mat[5], cot);
    EXPECT_FLOAT_EQ(p.mat[0], cot / (4.0f / 3.0f));
    EXPECT_FLOAT_EQ(p.mat[10], -(1500 + 0.1f) / (1500 - 0.1f));
    EXPECT_FLOAT_EQ(p.mat[11], -1);
    EXPECT_FLOAT_EQ(p.mat[14], -2 * 0.1f * 1500 / (1500 - 0.1f));
    EXPECT_FLOAT_EQ(p.mat[15], 0);

    CCMat4 untouched = translation(1, 2, 3);
    // Each of the three calls would divide by zero: by the aspect ratio, by far - near with both
    // at 5, and by the sine of a zero angle. Null is returned and the matrix keeps its content.
    EXPECT_EQ(mat4Perspective(&untouched, 60, 0, 0.1f, 100), nullptr);
    EXPECT_EQ(mat4Perspective(&untouched, 60, 1, 5, 5), nullptr);
    EXPECT_EQ(mat4Perspective(&untouched, 0, 1, 0.1f, 100), nullptr);
    expectNear(untouched, translation(1, 2, 3), 0);
}

TEST(Mat4Test, LookAtMovesTheEyeToTheOriginLookingDownMinusZ)
{
    CCVec3 eye{10, 20, 30}, centre{10, 20, 0}, up{0, 1, 0};
    CCMat4 view;
    mat4LookAt(&view, &eye, &centre, &up);
    // The eye already looks along minus Z with Y up, so no rotation is needed and the view is just
    // the negated eye position.
    expectNear(view, translation(-10, -20, -30));

    CCVec3 eye2{5, 0, 0}, origin{0, 0, 0}, out;
    mat4LookAt(&view, &eye2, &origin, &up);
    // The origin lies 5 units in front of this eye, so it must land at z = -5 whatever direction
    // the eye looks from.
    vec3TransformCoord(&out, &origin, &view);
    EXPECT_NEAR(out.x, 0, 1e-6);
    EXPECT_NEAR(out.y, 0, 1e-6);
    EXPECT_NEAR(out.z, -5, 1e-6);
}

TEST(Mat4Test, VectorHelpers)
{
    CCVec3 a, b, c;
    vec3Set(&a, 1, 0, 0);
    vec3Set(&b, 0, 1, 0);
    vec3Cross(&c, &a, &b);
    EXPECT_FLOAT_EQ(c.z, 1);
    // 9 + 16 + 144 = 169, whose root is 13.
    vec3Set(&a, 3, 4, 12);
    EXPECT_FLOAT_EQ(vec3Length(&a), 13);
    vec3Normalize(&c, &a);
    EXPECT_FLOAT_EQ(vec3Length(&c), 1);
    // Subtracting a from itself gives a vector of length 0. Normalizing it divides by zero and the
    // result is not finite, so callers have to rule out this case themselves.
    vec3Subtract(&c, &a, &a);
    vec3Normalize(&c, &c);
    EXPECT_FALSE(std::isfinite(c.x));
}

// The stacks are global, so they are freed before and after each test; a matrix or current mode
// left by another test would change the results here.
class MatrixStackTest : public ::testing::Test {
protected:
    void SetUp() override { matrixStackFreeAll(); }
    void TearDown() override { matrixStackFreeAll(); }
};

TEST_F(MatrixStackTest, FreshStacksHoldIdentityAndModelViewIsCurrent)
{
    // Starts away from identity, so the check proves that the call wrote to it. No setup comes
    // first: the first use creates the stacks.
    CCMat4 out = translation(1, 1, 1);
    matrixStackGetTop(kMatrixModeModelView, &out);
    EXPECT_TRUE(isIdentity(out));
    matrixStackTranslate(4, 5, 6);
    matrixStackGetTop(kMatrixModeModelView, &out);
    expectNear(out, translation(4, 5, 6), 0);
    matrixStackGetTop(kMatrixModeProjection, &out);
    EXPECT_TRUE(isIdentity(out));
    matrixStackGetTop(kMatrixModeTexture, &out);
    EXPECT_TRUE(isIdentity(out));
    CCMat4 untouched = translation(7, 7, 7);
    // 1234 is no known mode, and the output then keeps its old content. A caller gets no other
    // sign of the mistake.
    matrixStackGetTop(1234, &untouched);
    expectNear(untouched, translation(7, 7, 7), 0);
}

TEST_F(MatrixStackTest, SelectModeIgnoresUnknownModes)
{
    matrixStackSelectMode(kMatrixModeProjection);
    matrixStackSelectMode(1234);
    // The translation has to land on the projection stack, which shows that the unknown mode
    // neither changed the selection nor reset it to model-view.
    matrixStackTranslate(1, 0, 0);
    CCMat4 out;
    matrixStackGetTop(kMatrixModeProjection, &out);
    expectNear(out, translation(1, 0, 0), 0);
    matrixStackGetTop(kMatrixModeModelView, &out);
    EXPECT_TRUE(isIdentity(out));
}

TEST_F(MatrixStackTest, PushCopiesThePopRestoresAndTheFirstStays)
{
    matrixStackTranslate(1, 0, 0);
    matrixStackPush();
    // Push duplicates the top, so this move adds to the (1, 0, 0) already there and gives (1, 2,
    // 0). Pop then brings the old top back unchanged.
    matrixStackTranslate(0, 2, 0);
    CCMat4 out;
    matrixStackGetTop(kMatrixModeModelView, &out);
    expectNear(out, translation(1, 2, 0), 0);
    matrixStackPop();
    matrixStackGetTop(kMatrixModeModelView, &out);
    expectNear(out, translation(1, 0, 0), 0);
    // One pop more than there were pushes. The count stays at 1, so there is still a top for later
    // calls to read and change.
    matrixStackPop(); // unbalanced: the first element stays
    EXPECT_EQ(matrixStackForMode(kMatrixModeModelView)->count, 1);
    matrixStackLoadIdentity();
    matrixStackGetTop(kMatrixModeModelView, &out);
    EXPECT_TRUE(isIdentity(out));
}

TEST_F(MatrixStackTest, ThirtyOnePushesGrowTheStorageOnceAndKeepEveryMatrix)
{
    // Points to the stack record and not to its elements, so it can still be used after the
    // storage has grown.
    const CCMatrixStack* stack = matrixStackForMode(kMatrixModeModelView);
    EXPECT_EQ(stack->capacity, 30);
    // The first element plus 31 pushes makes 32, more than the initial 30, so the storage grows to
    // 80. Each level gets its own x value, so an element lost or mixed up in the growth would
    // show.
    for (int i = 1; i <= 31; ++i) {
        matrixStackPush();
        matrixStackLoadIdentity();
        matrixStackTranslate(static_cast<float>(i), 0, 0);
    }
    EXPECT_EQ(stack->capacity, 80);
    EXPECT_EQ(stack->count, 32);
    // Read from the top down, since popping is the only way back. Element 12 holds the x
    // translation in column-major order.
    for (int i = 31; i >= 1; --i) {
        CCMat4 out;
        matrixStackGetTop(kMatrixModeModelView, &out);
        ASSERT_FLOAT_EQ(out.mat[12], static_cast<float>(i)) << "level " << i;
        matrixStackPop();
    }
    CCMat4 out;
    matrixStackGetTop(kMatrixModeModelView, &out);
    // The loop has popped the 31 pushed levels, so this is the first element, which must have
    // survived the growth as well.
    EXPECT_TRUE(isIdentity(out));
}

TEST_F(MatrixStackTest, FreeAllRecreatesOnNextUse)
{
    matrixStackSelectMode(kMatrixModeProjection);
    matrixStackTranslate(3, 3, 3);
    // Forgets the matrices and the selected mode together. Code that had chosen projection must
    // select it again, or its next change goes to model-view.
    matrixStackFreeAll();
    CCMat4 out;
    matrixStackGetTop(kMatrixModeProjection, &out);
    EXPECT_TRUE(isIdentity(out));
    matrixStackTranslate(1, 0, 0); // model-view is current again
    matrixStackGetTop(kMatrixModeModelView, &out);
    expectNear(out, translation(1, 0, 0), 0);
}

TEST_F(MatrixStackTest, ProjectionTimesModelViewInvertsBackToThePoint)
{
    matrixStackSelectMode(kMatrixModeProjection);
    matrixStackLoadIdentity();
    CCMat4 ortho;
    mat4Orthographic(&ortho, 0, 1024, 0, 768, -1024, 1024);
    matrixStackMultiply(&ortho);
    matrixStackSelectMode(kMatrixModeModelView);
    matrixStackLoadIdentity();
    matrixStackTranslate(100, 50, 0);

    CCMat4 projection, modelView, both, inverse;
    matrixStackGetTop(kMatrixModeProjection, &projection);
    matrixStackGetTop(kMatrixModeModelView, &modelView);
    // Model-view stands on the right, so it acts first, as it does for a drawn point.
    mat4Multiply(&both, &projection, &modelView);
    ASSERT_NE(mat4Inverse(&inverse, &both), nullptr);
    // Clip (0, 0) is the centre of the 1024 x 768 box, (512, 384). Taking off the model-view move
    // of (100, 50) leaves (412, 334).
    CCVec3 clip{0, 0, 0}, local;
    vec3TransformCoord(&local, &clip, &inverse);
    // The tolerance is wider than elsewhere because the values are in the hundreds and have passed
    // through a float inverse.
    EXPECT_NEAR(local.x, 412, 1e-3);
    EXPECT_NEAR(local.y, 334, 1e-3);
}

} // namespace
