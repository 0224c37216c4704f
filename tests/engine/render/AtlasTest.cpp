// The texture atlas: quad bookkeeping, one draw call for all quads, re-upload only after a change,
// and quads beyond what 16-bit indices can address.
#include "RenderTestSupport.h"

#include "engine/core/CCLog.h"
#include "engine/render/CCTextureAtlas.h"

using namespace engine;
using det::test::RenderTest;
using det::test::Rgba;

namespace {

// An axis-aligned quad covering (x0, y0)-(x1, y1) in GL coordinates, one colour, whole texture.
CCQuad quad(float x0, float y0, float x1, float y1, CCColorRGBA8 c = CCColorRGBA8(255, 255, 255, 255)) {
    // Positions grow upwards from the bottom left, so y1 is the top edge. Texture rows run the
    // other way: the top corners get v = 0 and the bottom ones v = 1.
    CCQuad q;
    q.tl.position = {x0, y1, 0};
    q.bl.position = {x0, y0, 0};
    q.tr.position = {x1, y1, 0};
    q.br.position = {x1, y0, 0};
    q.tl.texCoords = {0, 0};
    q.bl.texCoords = {0, 1};
    q.tr.texCoords = {1, 0};
    q.br.texCoords = {1, 1};
    q.tl.color = q.bl.color = q.tr.color = q.br.color = c;
    return q;
}

// The bookkeeping tests never draw, so the z of one corner can serve as a label that tells which
// quad sits where.
float tag(const CCQuad& q) { return q.tl.position.z; }

CCQuad tagged(float t) {
    CCQuad q{};
    q.tl.position.z = t;
    return q;
}

class AtlasTest : public RenderTest {
protected:
    void SetUp() override {
        // The base set-up runs first because creating a texture needs its GL context; for the same
        // reason TearDown releases the texture before the base cleans up.
        RenderTest::SetUp();
        // A single white texel leaves the vertex colour unchanged, so the pixel tests can expect
        // exactly the colour given to the quad.
        const unsigned char white[4] = {255, 255, 255, 255};
        texture = new CCTexture2D();
        texture->initFromData(white, kCCPixelFormatRGBA8888, 1, 1, CCSize2D(1, 1));
    }
    void TearDown() override {
        texture->release();
        RenderTest::TearDown();
    }
    // The program has to be active before its uniforms are set, as GL applies uniforms to the
    // current program.
    void prepareDraw() {
        CCGLProgram* p = program("ShaderPositionTextureColor");
        p->activate();
        p->setBuiltinUniforms();
        // Source times one plus destination times zero: a quad replaces what was there, alpha
        // included, so nothing blends into the pixels read back.
        glStateBlendFunc(GL_ONE, GL_ZERO);
    }
    Rgba at(int x, int y) { return s_context->glPixelAt(x, y); }

    CCTexture2D* texture = nullptr;
};

} // namespace

TEST_F(AtlasTest, InsertUpdateAndRemoveKeepQuadsInOrder) {
    CCTextureAtlas* atlas = CCTextureAtlas::createWithTexture(texture, 10);
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->capacity(), 10u);
    EXPECT_EQ(atlas->texture(), texture);
    // Writing at the index just past the end extends the total by one, so three updates on an
    // empty atlas give 1, 2, 3.
    for (int i = 0; i < 3; ++i) atlas->updateQuad(tagged(static_cast<float>(i + 1)), static_cast<unsigned>(i));
    // Inserting at the front shifts the rest up: 9, 1, 2, 3. Removing index 1 later closes the gap
    // to 9, 2, 3.
    atlas->insertQuad(tagged(9), 0);
    ASSERT_EQ(atlas->totalQuads(), 4u);
    const CCQuad* q = atlas->quads();
    EXPECT_EQ(tag(q[0]), 9);
    EXPECT_EQ(tag(q[1]), 1);
    EXPECT_EQ(tag(q[3]), 3);

    atlas->removeQuadAt(1);
    EXPECT_EQ(atlas->totalQuads(), 3u);
    EXPECT_EQ(tag(q[1]), 2);

    CCTextureAtlas* sparse = CCTextureAtlas::createWithTexture(texture, 8);
    sparse->updateQuad(tagged(1), 0);
    sparse->updateQuad(tagged(2), 1);
    // Index 5 lies beyond the two quads in use. The total jumps to 6, and slots 2 to 4 become part
    // of it without having been written, so they must already be zero.
    sparse->updateQuad(tagged(6), 5);
    EXPECT_EQ(sparse->totalQuads(), 6u);
    for (int i = 2; i <= 4; ++i) EXPECT_EQ(tag(sparse->quads()[i]), 0) << "untouched quads stay zero";
    sparse->removeAllQuads();
    EXPECT_EQ(sparse->totalQuads(), 0u);
}

TEST_F(AtlasTest, OutOfRangeIndexesAreRefusedNotWritten) {
    std::vector<std::string> log;
    setLogSink([&](const std::string& line) { log.push_back(line); });
    CCTextureAtlas* atlas = CCTextureAtlas::createWithTexture(texture, 2);
    // With capacity 2 the last valid index is 1. This call, the insert at 3, the insert into the
    // full atlas and the removal at 5 are refused with one log line each, which makes the 4
    // counted below.
    atlas->updateQuad(tagged(1), 2);
    atlas->updateQuad(tagged(1), 0);
    atlas->insertQuad(tagged(2), 3);
    // An insert exactly at the total is allowed and appends.
    atlas->insertQuad(tagged(2), 1);
    atlas->insertQuad(tagged(3), 0);  // full
    atlas->removeQuadAt(5);
    // The sink captures the local log by reference, so it must be removed before the test returns.
    setLogSink(nullptr);
    EXPECT_EQ(atlas->totalQuads(), 2u);
    EXPECT_EQ(tag(atlas->quads()[1]), 2);
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(AtlasTest, ResizingKeepsQuadsAndCutsTheTotal) {
    CCTextureAtlas* atlas = CCTextureAtlas::createWithTexture(texture, 4);
    for (unsigned i = 0; i < 4; ++i) atlas->updateQuad(tagged(static_cast<float>(i + 1)), i);
    // Shrinking drops quads 3 and 4 and lowers the total with them; otherwise a later draw would
    // reach past the storage.
    ASSERT_TRUE(atlas->resizeCapacity(2));
    EXPECT_EQ(atlas->capacity(), 2u);
    EXPECT_EQ(atlas->totalQuads(), 2u);
    ASSERT_TRUE(atlas->resizeCapacity(6));
    EXPECT_EQ(tag(atlas->quads()[1]), 2);
    // Index 5 is above the total of 2 but within the new capacity, so this checks that the added
    // storage is zeroed.
    EXPECT_EQ(tag(atlas->quads()[5]), 0);
    // Asking for the current capacity counts as success.
    EXPECT_TRUE(atlas->resizeCapacity(6));
}

TEST_F(AtlasTest, DrawsAllQuadsInOneCall) {
    CCTextureAtlas* atlas = CCTextureAtlas::createWithTexture(texture, 4);
    atlas->updateQuad(quad(0, 0, 16, 16, CCColorRGBA8(255, 0, 0, 255)), 0);
    atlas->updateQuad(quad(32, 32, 48, 48, CCColorRGBA8(0, 255, 0, 255)), 1);
    atlas->updateQuad(quad(48, 0, 64, 16, CCColorRGBA8(0, 0, 255, 255)), 2);
    // The counter is shared GL state and not the atlas's own, so it is cleared right before the
    // draw.
    glStateResetDrawCalls();
    prepareDraw();
    atlas->drawQuads();
    EXPECT_EQ(glStateDrawCalls(), 1u);
    EXPECT_EQ(at(8, 8), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(at(40, 40), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(at(56, 8), (Rgba{0, 0, 255, 255}));
    // This point lies between the first two quads. It stays clear only if the indices keep the
    // quads apart and do not join them into a strip.
    EXPECT_EQ(at(24, 24), (Rgba{0, 0, 0, 0}));
    EXPECT_FALSE(atlas->isDirty());

    CCTextureAtlas* empty = CCTextureAtlas::createWithTexture(texture, 4);
    empty->drawQuads();
    EXPECT_EQ(glStateDrawCalls(), 1u) << "nothing to draw, no call";
}

TEST_F(AtlasTest, VertexDataIsSentOnlyAfterAChange) {
    CCTextureAtlas* atlas = CCTextureAtlas::createWithTexture(texture, 2);
    atlas->updateQuad(quad(0, 0, 32, 32, CCColorRGBA8(255, 0, 0, 255)), 0);
    prepareDraw();
    atlas->drawQuads();
    EXPECT_EQ(at(10, 10), (Rgba{255, 0, 0, 255}));

    // Written behind the atlas's back: not dirty, so the old vertices are drawn.
    CCQuad* raw = const_cast<CCQuad*>(atlas->quads());
    // The const pointer gives no notice of a change, unlike updateQuad or quadsForWriting. The red
    // pixel below shows that drawing relies on the dirty flag and does not compare contents.
    raw[0].tl.color = raw[0].bl.color = raw[0].tr.color = raw[0].br.color = CCColorRGBA8(0, 255, 0, 255);
    // Cleared before each redraw, so the pixel read next can only come from that draw.
    glClear(GL_COLOR_BUFFER_BIT);
    atlas->drawQuads();
    EXPECT_EQ(at(10, 10), (Rgba{255, 0, 0, 255}));

    // Called for its side effect alone: it marks the quads dirty, and the green written earlier is
    // sent with the next draw.
    atlas->quadsForWriting();
    glClear(GL_COLOR_BUFFER_BIT);
    atlas->drawQuads();
    EXPECT_EQ(at(10, 10), (Rgba{0, 255, 0, 255}));

    // Coming back to the foreground rebuilds the GL objects and sends the quads again.
    raw[0].tl.color = raw[0].bl.color = raw[0].tr.color = raw[0].br.color = CCColorRGBA8(0, 0, 255, 255);
    atlas->onComeToForeground(nullptr);
    EXPECT_TRUE(atlas->isDirty());
    glClear(GL_COLOR_BUFFER_BIT);
    prepareDraw();
    atlas->drawQuads();
    EXPECT_EQ(at(10, 10), (Rgba{0, 0, 255, 255}));
}

TEST_F(AtlasTest, DrawsWithoutVertexArrayObjectsOrBufferMapping) {
    // Turned off before the atlas is created, so that its buffers are set up along the fallback
    // path from the start; the zero vertex array confirms it.
    glExtDisable(true, true);
    CCTextureAtlas* atlas = CCTextureAtlas::createWithTexture(texture, 3);
    EXPECT_EQ(atlas->vertexArray(), 0u);
    atlas->updateQuad(quad(0, 0, 20, 20, CCColorRGBA8(255, 0, 255, 255)), 0);
    atlas->updateQuad(quad(40, 40, 60, 60, CCColorRGBA8(0, 255, 255, 255)), 1);
    prepareDraw();
    atlas->drawQuads();
    EXPECT_EQ(at(10, 10), (Rgba{255, 0, 255, 255}));
    EXPECT_EQ(at(50, 50), (Rgba{0, 255, 255, 255}));
    ASSERT_TRUE(atlas->resizeCapacity(5));
    // Slots 2 and 3 now count as used but are all zero. Their corners coincide, so they cover no
    // pixels.
    atlas->updateQuad(quad(40, 0, 60, 20, CCColorRGBA8(255, 255, 0, 255)), 4);
    glClear(GL_COLOR_BUFFER_BIT);
    atlas->drawQuads();
    EXPECT_EQ(at(50, 10), (Rgba{255, 255, 0, 255}));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(AtlasTest, QuadsBeyondSixteenBitIndicesStillDrawTheirOwnVertices) {
    // A quad has four vertices, so 16-bit indices reach 65536 / 4 = 16384 quads. Going 100 past
    // the limit makes a wrapped index land on a quad that exists but is off screen.
    const unsigned big = CCTextureAtlas::kMaxQuads16 + 100;
    CCTextureAtlas* atlas = CCTextureAtlas::createWithTexture(texture, big);
    ASSERT_NE(atlas, nullptr);
    ASSERT_TRUE(atlas->usesWideIndices());
    // Quad 0 far off screen; the last quad on screen. With wrapped 16-bit indices the last
    // quad would reuse quad 99's vertices.
    atlas->updateQuad(quad(-100, -100, -90, -90), 0);
    // Every quad but the last is kept off screen, so colour at the centre proves that the last one
    // used its own vertices.
    for (unsigned i = 1; i < big - 1; ++i) atlas->updateQuad(quad(-100, -100, -90, -90), i);
    atlas->updateQuad(quad(0, 0, 64, 64, CCColorRGBA8(10, 200, 30, 255)), big - 1);
    prepareDraw();
    atlas->drawQuads();
    EXPECT_EQ(at(32, 32), (Rgba{10, 200, 30, 255}));

    // Without 32-bit indices the capacity is held where 16-bit indices still reach.
    glExtDisable(false, false, true);
    std::vector<std::string> log;
    setLogSink([&](const std::string& line) { log.push_back(line); });
    // The oversized request is cut down with a log line and does not fail.
    CCTextureAtlas* capped = CCTextureAtlas::createWithTexture(texture, big);
    EXPECT_EQ(capped->capacity(), CCTextureAtlas::kMaxQuads16);
    EXPECT_FALSE(capped->usesWideIndices());
    // The index equals the capped capacity, one past the last slot, so the write is refused. That
    // is the second line in the log.
    capped->updateQuad(quad(0, 0, 1, 1), CCTextureAtlas::kMaxQuads16);
    EXPECT_EQ(capped->totalQuads(), 0u);
    setLogSink(nullptr);
    EXPECT_EQ(log.size(), 2u);
}
