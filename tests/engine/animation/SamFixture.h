// Shared set-up of the animation tests: a headless GLES2 context per suite, a fresh director per
// test on a manual clock with a 2D projection of the context's size, a temporary bundle for .sam
// files and their images, and every cache emptied after each test.
#pragma once
#include <gtest/gtest.h>

#include <GLES2/gl2.h>
#include <string>
#include <vector>

#include "../../host/image/ImageFixtures.h"
#include "SamWriter.h"
#include "engine/animation/AnimationDefinition.h"
#include "engine/animation/ImageSprite.h"
#include "engine/core/CCActionManager.h"
#include "engine/core/CCAutoreleasePoolStack.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCEGLViewProtocol.h"
#include "engine/core/CCScene.h"
#include "engine/platform/CCPlatformCommon.h"
#include "engine/render/CCFileUtils.h"
#include "engine/render/CCGLStateCache.h"
#include "engine/render/CCShaderCache.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "engine/render/CCTextureCache.h"
#include "support/DirectorFixture.h"
#include "support/TestFiles.h"

namespace det::test {

class SamTest : public HeadlessDirectorTest {
public:
    static constexpr int kSize = 128;

protected:
    static void SetUpTestSuite() { openContext(kSize, kSize); }
    static void TearDownTestSuite() { closeContext(); }

    void SetUp() override
    {
        engine::CCFileUtils::purge();
        engine::CCFileUtils::setBundleRoot(bundle.path());
        engine::glStateInvalidate();
        HeadlessDirectorTest::SetUp();
        if (HasFatalFailure()) return;
        engine::clearShownMessageBoxes();
    }

    void TearDown() override
    {
        endDirector();
        engine::CCAutoreleasePoolStack::instance()->pop();
        SamAnim::purgeDefinitionCache();
        SamAnim::purgeImageCache();
        engine::CCSpriteFrameCache::purge();
        engine::CCTextureCache::purge();
        engine::CCFileUtils::purge();
        engine::CCFileUtils::setBundleRoot(sourceDir() + "/content");
        engine::clearShownMessageBoxes();
    }

    // Writes a .sam file into the bundle; returns the name to load it by.
    std::string writeSam(const std::string& name, const sam::File& file) const
    {
        bundle.write(name, sam::write(file));
        return name;
    }
    // A solid image of the given size and colour in the bundle.
    void writeImage(const std::string& name, int width, int height, Rgba c) const
    {
        bundle.write(name, encodePngRgba(width, height, solidRgba(width, height, c.r, c.g, c.b, c.a)));
    }

    TempDir bundle;
};

} // namespace det::test
