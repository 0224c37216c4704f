// A frame of 2,000 moving 64x64 sprites from one sheet drawn through a sprite batch node, against
// the same quads moved and drawn with one hand-written glDrawElements call, in the same run on a
// 1024x768 headless context. Prints both frame times and their ratio (the target is at most 1.15).
// Run with SDL_VIDEODRIVER=offscreen MESA_GLES_VERSION_OVERRIDE=2.0.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/core/CCAutoreleasePoolStack.h"
#include "engine/render/CCFileUtils.h"
#include "engine/render/CCGLProgram.h"
#include "engine/render/CCGLStateCache.h"
#include "engine/render/CCMatrixStack.h"
#include "engine/render/CCShaderCache.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCSpriteBatchNode.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureCache.h"
#include "support/HeadlessGL.h"
#include "support/TestFiles.h"
#include "SpriteField.h"

using namespace engine;

namespace {

using bench::kFramesPerRow;
using bench::kHeight;
using bench::kSide;
using bench::kSprites;
using bench::kWidth;
using bench::startingMovers;
using bench::Mover;

// There is no director here, so the constructor sets up the viewport and matrices itself. gl is
// declared first because loading the sheet's texture needs a current context.
struct World {
    det::test::GLContext gl{kWidth, kHeight};
    det::test::TempDir bundle;
    CCTexture2D* texture = nullptr;

    World() {
        texture = bench::loadDiscSheet(bundle);
        glViewport(0, 0, kWidth, kHeight);
        CCMat4 ortho;
        // Maps x from 0 to 1024 and y from 0 to 768 onto the viewport, with the origin at the
        // lower left, so a mover's coordinates are window pixels.
        mat4Orthographic(&ortho, 0, kWidth, 0, kHeight, -1024, 1024);
        matrixStackSelectMode(kMatrixModeProjection);
        matrixStackLoadIdentity();
        matrixStackMultiply(&ortho);
        // The model-view stack is left selected and at identity, the state in which the frames
        // start.
        matrixStackSelectMode(kMatrixModeModelView);
        matrixStackLoadIdentity();
        glClearColor(0.1f, 0.1f, 0.1f, 1);
    }
};

World* g_world = nullptr;

// Visits the batch node directly, without a scene or main loop, so that the timing covers moving
// the sprites, the node's own work and the drawing.
void BM_BatchNode(benchmark::State& state) {
    std::vector<Mover> movers = startingMovers();
    CCSpriteBatchNode* batch = CCSpriteBatchNode::createFromTexture(g_world->texture, kSprites);
    // The node comes from a create function and belongs to the autorelease pool. Without this
    // reference the pop() before the loop would free it; the release() at the end balances it.
    batch->retain();
    std::vector<CCSprite*> sprites;
    for (const Mover& m : movers) {
        CCSprite* sprite = CCSprite::createFromFrameName("f" + std::to_string(m.frame) + ".png");
        sprite->setPosition(CCPoint2D(m.x, m.y));
        batch->addChild(sprite);
        sprites.push_back(sprite);
    }
    // Lets go of the set-up's autoreleased references before timing starts. The sprites live on as
    // children of the retained batch, so the plain pointers in the vector stay valid.
    CCAutoreleasePoolStack::instance()->pop();
    for (auto _ : state) {
        for (int i = 0; i < kSprites; ++i) {
            movers[i].step();
            sprites[i]->setPosition(CCPoint2D(movers[i].x, movers[i].y));
        }
        glClear(GL_COLOR_BUFFER_BIT);
        // Reset in every frame, so after the loop the counter holds the draw calls of the last
        // frame alone.
        glStateResetDrawCalls();
        batch->visit();
        glFinish();
    }
    // The comparison only holds if the node also draws all 2,000 quads in a single call; otherwise
    // the run is reported as an error.
    if (glStateDrawCalls() != 1) state.SkipWithError("the batch node did not draw in one call");
    batch->release();
}

// The same quads, moved and written by hand, uploaded and drawn with one glDrawElements call.
void BM_HandWritten(benchmark::State& state) {
    // The same fixed seed as in the batch run, so both benchmarks move their quads along the same
    // paths.
    std::vector<Mover> movers = startingMovers();
    std::vector<CCQuad> quads(kSprites);
    const float size = static_cast<float>(kSide * kFramesPerRow);
    for (int i = 0; i < kSprites; ++i) {
        // Frame 6 lies in column 2, row 1 of the sheet: u runs from 128/256 = 0.5 to 0.75 and v
        // from 0.25 to 0.5. The top corners take the smaller v. Texture coordinates and colours
        // never change, so they are written once, outside the timed loop.
        const float u0 = (movers[i].frame % kFramesPerRow) * kSide / size, v0 = (movers[i].frame / kFramesPerRow) * kSide / size;
        const float u1 = u0 + kSide / size, v1 = v0 + kSide / size;
        CCQuad& q = quads[i];
        q.tl.texCoords = {u0, v0};
        q.bl.texCoords = {u0, v1};
        q.tr.texCoords = {u1, v0};
        q.br.texCoords = {u1, v1};
        q.tl.color = q.bl.color = q.tr.color = q.br.color = CCColorRGBA8(255, 255, 255, 255);
    }
    // Six indices make two triangles that share an edge: quad 1 gets 4, 5, 6 and 7, 6, 5. The
    // highest index is 2,000 x 4 - 1 = 7,999, well within 16 bits.
    std::vector<GLushort> indices(kSprites * 6);
    for (int i = 0; i < kSprites; ++i) {
        const GLushort v = static_cast<GLushort>(i * 4);
        const GLushort k[6] = {v, static_cast<GLushort>(v + 1), static_cast<GLushort>(v + 2), static_cast<GLushort>(v + 3),
                               static_cast<GLushort>(v + 2), static_cast<GLushort>(v + 1)};
        for (int j = 0; j < 6; ++j) indices[i * 6 + j] = k[j];
    }
    GLuint buffers[2];
    glGenBuffers(2, buffers);
    // The indices stay the same from frame to frame, so they are uploaded once; only the vertices
    // in buffers[0] are sent again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
                 GL_STATIC_DRAW);
    CCGLProgram* program = CCShaderCache::instance()->getProgram(kShaderPositionTextureColor);
    const GLsizeiptr bytes = static_cast<GLsizeiptr>(quads.size() * sizeof(CCQuad));
    for (auto _ : state) {
        for (int i = 0; i < kSprites; ++i) {
            movers[i].step();
            // A mover's position is the centre of its quad: x = 100 gives edges at 68 and 132. y
            // grows upwards, so the bottom corners take y1.
            const float x1 = movers[i].x - kSide / 2.0f, y1 = movers[i].y - kSide / 2.0f;
            const float x2 = x1 + kSide, y2 = y1 + kSide;
            CCQuad& q = quads[i];
            q.bl.position = {x1, y1, 0};
            q.br.position = {x2, y1, 0};
            q.tl.position = {x1, y2, 0};
            q.tr.position = {x2, y2, 0};
        }
        glClear(GL_COLOR_BUFFER_BIT);
        program->activate();
        program->setBuiltinUniforms();
        // The source colour is added unscaled, as for colours already multiplied by their alpha.
        glStateBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glStateBindTexture(g_world->texture->glName());
        glStateEnableVertexAttribs(kVertexAttribFlagPosColorTex);
        glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, bytes, quads.data(), GL_DYNAMIC_DRAW);
        // A vertex is 24 bytes: three floats of position at 0, four colour bytes at 12 and two
        // floats of texture coordinates at 16. With a buffer bound to GL_ARRAY_BUFFER the pointer
        // arguments are offsets into it, so the bind has to come first.
        glVertexAttribPointer(kVertexAttribPosition, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<void*>(0));
        glVertexAttribPointer(kVertexAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, 24, reinterpret_cast<void*>(12));
        glVertexAttribPointer(kVertexAttribTexCoords, 2, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<void*>(16));
        // Bound again in each frame because the end of the frame unbinds it. The null pointer in
        // the draw call then means offset 0 in this buffer.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
        glDrawElements(GL_TRIANGLES, kSprites * 6, GL_UNSIGNED_SHORT, nullptr);
        // Leaves no buffer bound, so later drawing does not start with this benchmark's buffers.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        glFinish();
    }
    // The function is called anew for every repetition and creates its own pair of buffers each
    // time.
    glDeleteBuffers(2, buffers);
}

// Repetitions of the two run interleaved (see main), so a change of machine load favours neither.
// Wall time: the software renderer draws on its own threads, whose work this thread's CPU time misses.
BENCHMARK(BM_BatchNode)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime()->Repetitions(7);
BENCHMARK(BM_HandWritten)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime()->Repetitions(7);

} // namespace

int main(int argc, char** argv) {
    bench::initialiseInterleaved(argc, argv);
    World world;
    if (!world.gl.ok() || !world.texture) {
        std::fprintf(stderr, "no GL context or sheet texture\n");
        return 1;
    }
    // Set only after the check, so the benchmarks can use the context and texture without testing
    // them.
    g_world = &world;
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double batched = reporter.medians["BM_BatchNode"];
    const double hand = reporter.medians["BM_HandWritten"];
    if (batched > 0 && hand > 0)
        std::printf("frame of %d moving 64x64 sprites: batch node %.3f ms, hand-written glDrawElements %.3f ms, ratio %.3f "
                    "(target <= 1.15)\n",
                    kSprites, batched, hand, batched / hand);
    // The caches are emptied while the world, and with it the GL context, still exists, since
    // deleting textures and programs needs a current context. The pool is drained last, to drop
    // what is still waiting in it.
    CCSpriteFrameCache::purge();
    CCTextureCache::purge();
    CCShaderCache::purge();
    CCAutoreleasePoolStack::instance()->pop();
    g_world = nullptr;
    return 0;
}
