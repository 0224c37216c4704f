// Sprites drawn on a headless context and read back: placement of files, textures and sheet
// frames with trim, rotation and flips; colour and opacity; the blend pair from the texture's
// premultiplied flag; the "error_texture.png" stand-in for unknown frame names.
#include "SpriteTestSupport.h"

#include <cstring>

#include "engine/render/CCSprite.h"
#include "engine/render/CCSpriteFrame.h"

using namespace engine;
using namespace det::test;

namespace {

class SpriteDrawTest : public SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        // The sheet: a 16x16 quadrant picture at (0, 0); an 8x16 quadrant picture stored turned
        // clockwise at (16, 0) (16 wide, 8 high in the texture); a 10x20 trimmed picture at (32, 0);
        // the same 8x16 picture upright at (48, 0).
        Picture sheetImage(64, 64);
        sheetImage.quadrants(0, 0, 16, 16);
        Picture tall(8, 16);
        tall.quadrants(0, 0, 8, 16);
        sheetImage.pasteClockwise(tall, 16, 0);
        sheetImage.fill(32, 0, 10, 20, kGreen);
        sheetImage.quadrants(48, 0, 8, 16);
        write("sheet.png", sheetImage.png());
        write("sheet.plist",
              sheet(entry("quad.png", dict(entry("frame", str("{{0,0},{16,16}}")) + entry("sourceSize", str("{16,16}")))) +
                        entry("tall.png", dict(entry("frame", str("{{48,0},{8,16}}")) + entry("sourceSize", str("{8,16}")))) +
                        entry("rot.png", dict(entry("frame", str("{{16,0},{8,16}}")) + entry("rotated", boolean(true)) +
                                              entry("sourceSize", str("{8,16}")))) +
                        entry("trim.png", dict(entry("frame", str("{{32,0},{10,20}}")) + entry("offset", str("{3,-2}")) +
                                               entry("sourceSize", str("{40,40}")) +
                                               entry("sourceColorRect", str("{{18,12},{10,20}}")))),
                    2, "sheet.png"));
        CCSpriteFrameCache::instance()->addFramesFromFile("sheet.plist");
        Picture quad(16, 16);
        quad.quadrants(0, 0, 16, 16);
        write("quad_file.png", quad.png());
    }

    // Visits the sprite on a cleared screen.
    static void show(CCNode* node) {
        clear();
        node->visit();
    }
    // The four quadrant colours of a w x h picture whose bottom-left corner is at (x, y), sampled
    // at the middle of each quadrant: top-left, top-right, bottom-left, bottom-right.
    static std::vector<Rgba> quadrantsAt(int x, int y, int w, int h) {
        return {at(x + w / 4, y + 3 * h / 4), at(x + 3 * w / 4, y + 3 * h / 4), at(x + w / 4, y + h / 4),
                at(x + 3 * w / 4, y + h / 4)};
    }
};

const std::vector<Rgba> kUpright{kRed, kGreen, kBlue, kWhite};
const std::vector<Rgba> kMirroredX{kGreen, kRed, kWhite, kBlue};
const std::vector<Rgba> kMirroredY{kBlue, kWhite, kRed, kGreen};

TEST_F(SpriteDrawTest, FilesTexturesAndFramesDrawUprightAtTheirPosition) {
    CCTexture2D* texture = CCTextureCache::instance()->loadTexture("quad_file.png");
    ASSERT_NE(texture, nullptr);
    struct Case {
        const char* what;
        CCSprite* sprite;
        int w, h;
    };
    const Case cases[] = {
        {"file", CCSprite::createFromFile("quad_file.png"), 16, 16},
        {"texture", CCSprite::createFromTexture(texture), 16, 16},
        {"texture rect", CCSprite::createFromTextureRect(texture, CCRect2D(0, 0, 16, 16)), 16, 16},
        {"frame", CCSprite::createFromFrameName("quad.png"), 16, 16},
        {"frame of a tall picture", CCSprite::createFromFrameName("tall.png"), 8, 16},
        {"rotated frame", CCSprite::createFromFrameName("rot.png"), 8, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.sprite, nullptr);
        EXPECT_TRUE(c.sprite->getContentSize().equals(CCSize2D(c.w, c.h)));
        // Anchor in the middle: the picture is centred on the position.
        c.sprite->setPosition(CCPoint2D(40, 50));
        glStateResetDrawCalls();
        show(c.sprite);
        EXPECT_EQ(glStateDrawCalls(), 1u);
        EXPECT_EQ(quadrantsAt(40 - c.w / 2, 50 - c.h / 2, c.w, c.h), kUpright);
        EXPECT_EQ(at(40 - c.w / 2 - 2, 50), kClear);
        EXPECT_EQ(at(40 + c.w / 2 + 1, 50), kClear);
        EXPECT_EQ(at(40, 50 + c.h / 2 + 1), kClear);
    }
}

TEST_F(SpriteDrawTest, RotatedFramesMapTheirCornersAcrossTheTexture) {
    // A rotated rectangle (0, 0, 10, 20) on a 64x64 texture.
    CCTexture2D* texture = CCTextureCache::instance()->loadTexture("sheet.png");
    CCSprite* sprite = CCSprite::create();
    ASSERT_TRUE(sprite->initFromTexture(texture, CCRect2D(0, 0, 10, 20), true));
    const CCQuad& q = sprite->getQuad();
    EXPECT_FLOAT_EQ(q.bl.texCoords.u, 0.0f);
    EXPECT_FLOAT_EQ(q.bl.texCoords.v, 0.0f);
    EXPECT_FLOAT_EQ(q.br.texCoords.u, 0.0f);
    EXPECT_FLOAT_EQ(q.br.texCoords.v, 10.0f / 64);
    EXPECT_FLOAT_EQ(q.tl.texCoords.u, 20.0f / 64);
    EXPECT_FLOAT_EQ(q.tl.texCoords.v, 0.0f);
    EXPECT_FLOAT_EQ(q.tr.texCoords.u, 20.0f / 64);
    EXPECT_FLOAT_EQ(q.tr.texCoords.v, 10.0f / 64);
    sprite->release();
}

TEST_F(SpriteDrawTest, FlipsMirrorTexturesAndOffsets) {
    for (const char* name : {"quad.png", "rot.png"}) {
        SCOPED_TRACE(name);
        CCSprite* sprite = CCSprite::createFromFrameName(name);
        const int w = static_cast<int>(sprite->getContentSize().width);
        const int h = static_cast<int>(sprite->getContentSize().height);
        sprite->setPosition(CCPoint2D(64, 64));
        const CCQuad upright = sprite->getQuad();

        sprite->setFlipX(true);
        show(sprite);
        EXPECT_EQ(quadrantsAt(64 - w / 2, 64 - h / 2, w, h), kMirroredX);
        sprite->setFlipX(false);
        sprite->setFlipY(true);
        show(sprite);
        EXPECT_EQ(quadrantsAt(64 - w / 2, 64 - h / 2, w, h), kMirroredY);
        sprite->setFlipY(false);
        // Back where it started.
        EXPECT_EQ(std::memcmp(&upright, &sprite->getQuad(), sizeof(CCQuad)), 0);
        sprite->setFlipX(false);
        EXPECT_EQ(std::memcmp(&upright, &sprite->getQuad(), sizeof(CCQuad)), 0);
    }
}

TEST_F(SpriteDrawTest, TrimmedFramesSitAtTheirOffsetInTheUntrimmedBox) {
    CCSprite* sprite = CCSprite::createFromFrameName("trim.png");
    ASSERT_NE(sprite, nullptr);
    // 10x20 inside 40x40 with offset (3, -2): bottom-left at (3 + 15, -2 + 10).
    EXPECT_TRUE(sprite->getContentSize().equals(CCSize2D(40, 40)));
    EXPECT_TRUE(sprite->getQuadOrigin().equals(CCPoint2D(18, 8)));
    EXPECT_TRUE(sprite->getColorRect().equals(CCRect2D(18, 8, 10, 20)));
    sprite->setAnchorPoint(CCPoint2D(0, 0));
    sprite->setPosition(CCPoint2D(30, 30));
    show(sprite);
    EXPECT_EQ(at(30 + 18 + 1, 30 + 8 + 1), kGreen);
    EXPECT_EQ(at(30 + 27, 30 + 27), kGreen);
    EXPECT_EQ(at(30 + 17, 30 + 10), kClear);
    EXPECT_EQ(at(30 + 29, 30 + 10), kClear);
    EXPECT_EQ(at(30 + 20, 30 + 7), kClear);

    // Mirrored, the offset mirrors too: bottom-left x = -3 + 15.
    sprite->setFlipX(true);
    EXPECT_TRUE(sprite->getQuadOrigin().equals(CCPoint2D(12, 8)));
    show(sprite);
    EXPECT_EQ(at(30 + 12 + 1, 30 + 9), kGreen);
    EXPECT_EQ(at(30 + 11, 30 + 9), kClear);
}

TEST_F(SpriteDrawTest, ColourAndOpacityTintTheQuad) {
    CCSprite* sprite = CCSprite::createFromFile("quad_file.png");
    ASSERT_TRUE(sprite->getTexture()->isPremultiplied());
    EXPECT_EQ(sprite->getBlendFunc(), CCBlendPair(GL_ONE, GL_ONE_MINUS_SRC_ALPHA));
    EXPECT_TRUE(sprite->opacityModifiesRGB());
    sprite->setPosition(CCPoint2D(64, 64));
    sprite->setColor(CCColorRGB8(255, 200, 0));
    sprite->setOpacity(128);
    // Premultiplied: each channel times 128 / 255, truncated.
    EXPECT_EQ(sprite->getQuad().tl.color, CCColorRGBA8(128, 100, 0, 128));
    EXPECT_EQ(sprite->getQuad().br.color, CCColorRGBA8(128, 100, 0, 128));
    show(sprite);
    // White texel: (128, 100, 0) over a cleared (transparent black) screen.
    EXPECT_TRUE(near(at(68, 60), Rgba{128, 100, 0, 128}, 2)) << toString(at(68, 60));
    // Red texel: only red survives the tint.
    EXPECT_TRUE(near(at(60, 68), Rgba{128, 0, 0, 128}, 2)) << toString(at(60, 68));

    // The flag changes the quad only when it changes.
    sprite->setOpacityModifiesRGB(false);
    EXPECT_EQ(sprite->getQuad().tl.color, CCColorRGBA8(255, 200, 0, 128));
}

TEST_F(SpriteDrawTest, TexturesWithoutPremultipliedAlphaBlendBySourceAlpha) {
    // An RGB image has no alpha, so its texture is not premultiplied.
    std::vector<uint8_t> rgb(16 * 16 * 3, 0);
    for (size_t i = 0; i < rgb.size(); i += 3) rgb[i + 2] = 255;
    PngOptions options;
    options.colorType = 2;
    write("opaque.png", encodePng(16, 16, rgb, options));
    CCSprite* sprite = CCSprite::createFromFile("opaque.png");
    ASSERT_NE(sprite, nullptr);
    ASSERT_FALSE(sprite->getTexture()->isPremultiplied());
    EXPECT_EQ(sprite->getBlendFunc(), CCBlendPair(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA));
    EXPECT_FALSE(sprite->opacityModifiesRGB());
    sprite->setOpacity(128);
    EXPECT_EQ(sprite->getQuad().tl.color, CCColorRGBA8(255, 255, 255, 128));
    sprite->setPosition(CCPoint2D(64, 64));
    clear();
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    sprite->visit();
    // Half blue over white.
    EXPECT_TRUE(near(at(64, 64), Rgba{127, 127, 255, 191}, 3)) << toString(at(64, 64));

    // Switching to a premultiplied texture brings the other pair back.
    sprite->setTexture(CCTextureCache::instance()->loadTexture("quad_file.png"));
    EXPECT_EQ(sprite->getBlendFunc(), CCBlendPair(GL_ONE, GL_ONE_MINUS_SRC_ALPHA));
    EXPECT_TRUE(sprite->opacityModifiesRGB());
    EXPECT_EQ(sprite->getQuad().tl.color, CCColorRGBA8(128, 128, 128, 128));
}

TEST_F(SpriteDrawTest, UnknownFrameNamesShowTheErrorTexture) {
    Picture placeholder(8, 4);
    placeholder.fill(0, 0, 8, 4, Rgba{255, 0, 255, 255});
    CCSprite* none = CCSprite::createFromFrameName("no_such_frame.png");
    EXPECT_EQ(none, nullptr);  // no "error_texture.png" in the bundle either
    write("error_texture.png", placeholder.png());
    CCFileUtils::instance()->clearPathCache();
    CCSprite* sprite = CCSprite::createFromFrameName("no_such_frame.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->getTextureRect().equals(CCRect2D(0, 0, 8, 4)));
    EXPECT_EQ(sprite->getTexture(), CCTextureCache::instance()->loadTexture("error_texture.png"));
    sprite->setPosition(CCPoint2D(20, 20));
    show(sprite);
    EXPECT_EQ(at(20, 20), (Rgba{255, 0, 255, 255}));

    // The other constructors report the failure.
    EXPECT_EQ(CCSprite::createFromFile("missing.png"), nullptr);
    EXPECT_EQ(CCSprite::createFromFrame(nullptr), nullptr);
    EXPECT_EQ(CCSprite::createFromTexture(nullptr), nullptr);
    CCSprite* plain = new CCSprite();
    EXPECT_FALSE(plain->initFromFrameName("no_such_frame.png"));
    EXPECT_FALSE(plain->initFromFile("missing.png"));
    plain->release();
}

TEST_F(SpriteDrawTest, DisplayFramesChangeWhatTheSpriteShows) {
    CCSpriteFrameCache* frames = CCSpriteFrameCache::instance();
    CCSprite* sprite = CCSprite::createFromFrameName("quad.png");
    EXPECT_TRUE(sprite->isFrameDisplayed(frames->getFrame("quad.png")));
    EXPECT_FALSE(sprite->isFrameDisplayed(frames->getFrame("trim.png")));
    sprite->setDisplayFrame(frames->getFrame("rot.png"));
    EXPECT_TRUE(sprite->isFrameDisplayed(frames->getFrame("rot.png")));
    EXPECT_TRUE(sprite->isTextureRectRotated());
    sprite->setPosition(CCPoint2D(64, 64));
    show(sprite);
    EXPECT_EQ(quadrantsAt(60, 56, 8, 16), kUpright);

    CCSpriteFrame* made = sprite->makeDisplayFrame();
    EXPECT_TRUE(made->getPixelRect().equals(CCRect2D(16, 0, 8, 16)));
    EXPECT_TRUE(made->isRotated());
    EXPECT_TRUE(made->getUntrimmedSize().equals(CCSize2D(8, 16)));
    EXPECT_TRUE(sprite->isFrameDisplayed(made));

    // No animation of that name: the sprite stays as it is.
    sprite->setFrameFromAnimation("walk", 0);
    EXPECT_TRUE(sprite->isFrameDisplayed(frames->getFrame("rot.png")));
}

TEST_F(SpriteDrawTest, ChildSpritesDrawInTheirParentsSpace) {
    CCSprite* parent = CCSprite::createFromFile("quad_file.png");
    CCSprite* child = CCSprite::createFromFrameName("tall.png");
    parent->addChild(child, -1);
    parent->setAnchorPoint(CCPoint2D(0, 0));
    parent->setPosition(CCPoint2D(10, 10));
    parent->setScale(2.0f);
    child->setPosition(CCPoint2D(30, 20));
    glStateResetDrawCalls();
    show(parent);
    EXPECT_EQ(glStateDrawCalls(), 2u);
    EXPECT_EQ(quadrantsAt(10, 10, 32, 32), kUpright);
    // The child: centre (10 + 60, 10 + 40), 16x32 on screen.
    EXPECT_EQ(quadrantsAt(70 - 8, 50 - 16, 16, 32), kUpright);
}

} // namespace
