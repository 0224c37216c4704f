// The sprite batch node: many sprites of one texture in one draw call, the atlas kept in drawing
// order after adding, reordering and removing, growth of the atlas, dirty sprites rewriting their
// quads, and sprites that outlive or are refused by their batch node.
#include "SpriteTestSupport.h"

#include "engine/core/CCArray.h"
#include "engine/core/CCLog.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCSpriteBatchNode.h"
#include "engine/render/CCTextureAtlas.h"

using namespace engine;
using namespace det::test;

namespace {

class BatchNodeTest : public SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        // Four solid 8x8 frames side by side.
        Picture image(32, 8);
        const Rgba colours[4] = {kRed, kGreen, kBlue, kWhite};
        for (int i = 0; i < 4; ++i) image.fill(i * 8, 0, 8, 8, colours[i]);
        write("colours.png", image.png());
        texture = CCTextureCache::instance()->loadTexture("colours.png");
        ASSERT_NE(texture, nullptr);
    }
    // A sprite of colour i (0 red, 1 green, 2 blue, 3 white) centred at (x, y).
    CCSprite* colour(int i, float x = 64, float y = 64) {
        CCSprite* s = CCSprite::createFromTextureRect(texture, CCRect2D(i * 8.0f, 0, 8, 8));
        s->setPosition(CCPoint2D(x, y));
        return s;
    }
    static std::vector<CCSprite*> atlasOrder(CCSpriteBatchNode* batch) {
        std::vector<CCSprite*> out;
        for (CCObject* o : *batch->getAtlasSprites()) out.push_back(static_cast<CCSprite*>(o));
        return out;
    }
    static void expectIndexesMatchPositions(CCSpriteBatchNode* batch) {
        uint32_t i = 0;
        for (CCSprite* s : atlasOrder(batch)) EXPECT_EQ(s->getAtlasIndex(), i++);
        EXPECT_EQ(batch->getTextureAtlas()->totalQuads(), i);
    }
    static void drawFrame(CCNode* node) {
        clear();
        glStateResetDrawCalls();
        node->visit();
    }
    CCTexture2D* texture = nullptr;
};

TEST_F(BatchNodeTest, ManySpritesDrawInOneCallAsTheyWouldAlone) {
    CCSpriteBatchNode* batch = CCSpriteBatchNode::createFromTexture(texture, 0);
    CCNode* loose = CCNode::create();
    for (int i = 0; i < 100; ++i) {
        const float x = 6.0f + (i % 10) * 12.0f, y = 6.0f + (i / 10) * 12.0f;
        batch->addChild(colour(i % 4, x, y));
        loose->addChild(colour(i % 4, x, y));
    }
    drawFrame(loose);
    EXPECT_EQ(glStateDrawCalls(), 100u);
    const std::vector<uint8_t> expected = s_context->readPixels();
    drawFrame(batch);
    EXPECT_EQ(glStateDrawCalls(), 1u);
    EXPECT_TRUE(s_context->readPixels() == expected);
    EXPECT_EQ(at(6, 6), kRed);
    EXPECT_EQ(at(18, 6), kGreen);
    EXPECT_EQ(at(6 + 3 * 12, 6 + 9 * 12), kGreen);  // sprite 93
    EXPECT_EQ(at(12, 12), kClear);

    // Moving a sprite rewrites only its quad, at the next frame.
    CCSprite* first = static_cast<CCSprite*>(batch->getChildren()->objectAtIndex(0));
    first->setPosition(CCPoint2D(100, 122));
    EXPECT_TRUE(first->isDirty());
    drawFrame(batch);
    EXPECT_FALSE(first->isDirty());
    EXPECT_EQ(at(6, 6), kClear);
    EXPECT_EQ(at(100, 122), kRed);
}

TEST_F(BatchNodeTest, AtlasOrderFollowsZOrderThenArrival) {
    CCSpriteBatchNode* batch = CCSpriteBatchNode::createFromTexture(texture, 0);
    CCSprite* a = colour(0);
    CCSprite* b = colour(1);
    CCSprite* c = colour(2);
    batch->addChild(a, 0);
    batch->addChild(b, -1);
    batch->addChild(c, 0);
    drawFrame(batch);
    EXPECT_EQ(atlasOrder(batch), (std::vector<CCSprite*>{b, a, c}));
    expectIndexesMatchPositions(batch);
    EXPECT_EQ(at(64, 64), kBlue);

    batch->reorderChild(a, 5);
    drawFrame(batch);
    EXPECT_EQ(atlasOrder(batch), (std::vector<CCSprite*>{b, c, a}));
    expectIndexesMatchPositions(batch);
    EXPECT_EQ(at(64, 64), kRed);

    // Back to z 0: it arrived last, so it stays after c.
    batch->reorderChild(a, 0);
    batch->removeChild(c, true);
    drawFrame(batch);
    EXPECT_EQ(atlasOrder(batch), (std::vector<CCSprite*>{b, a}));
    expectIndexesMatchPositions(batch);
    EXPECT_EQ(at(64, 64), kRed);
    EXPECT_EQ(c->getBatchNode(), nullptr);
    EXPECT_EQ(c->getAtlasIndex(), CCSprite::kIndexNotInAtlas);
}

TEST_F(BatchNodeTest, ASpriteSitsBetweenItsChildrenBelowAndAboveZero) {
    CCSpriteBatchNode* batch = CCSpriteBatchNode::createFromTexture(texture, 0);
    CCSprite* parent = colour(0);
    batch->addChild(parent);
    CCSprite* above = colour(1, 6, 4);  // in the parent's space: overlaps its right half
    CCSprite* below = colour(2, 2, 4);  // overlaps its left half
    parent->addChild(above, 1);
    parent->addChild(below, -1);
    drawFrame(batch);
    EXPECT_EQ(glStateDrawCalls(), 1u);
    EXPECT_EQ(atlasOrder(batch), (std::vector<CCSprite*>{below, parent, above}));
    expectIndexesMatchPositions(batch);
    // Parent spans 60..68; below (60-4+2 .. ) is under it, above covers its right part.
    EXPECT_EQ(at(61, 64), kRed);
    EXPECT_EQ(at(58, 64), kBlue);
    EXPECT_EQ(at(66, 64), kGreen);

    // Reordering a sprite's child renumbers the atlas at the next visit.
    parent->reorderChild(above, -2);
    EXPECT_TRUE(batch->childrenNeedSorting());
    drawFrame(batch);
    EXPECT_EQ(atlasOrder(batch), (std::vector<CCSprite*>{above, below, parent}));
    expectIndexesMatchPositions(batch);
    EXPECT_EQ(at(66, 64), kRed);
    parent->reorderChild(above, 1);
    drawFrame(batch);
    EXPECT_EQ(atlasOrder(batch), (std::vector<CCSprite*>{below, parent, above}));

    // Children follow their parent when it moves.
    parent->setPosition(CCPoint2D(30, 30));
    drawFrame(batch);
    EXPECT_EQ(at(27, 30), kRed);
    EXPECT_EQ(at(32, 30), kGreen);
    EXPECT_EQ(at(64, 64), kClear);
}

TEST_F(BatchNodeTest, RemovingASpriteRenumbersTheOnesAfterIt) {
    CCSpriteBatchNode* batch = CCSpriteBatchNode::createFromTexture(texture, 0);
    std::vector<CCSprite*> sprites;
    for (int i = 0; i < 5; ++i) {
        sprites.push_back(colour(i % 4, 10.0f + i * 20, 64));
        batch->addChild(sprites.back());
    }
    drawFrame(batch);
    batch->removeChild(sprites[2], true);
    EXPECT_EQ(atlasOrder(batch), (std::vector<CCSprite*>{sprites[0], sprites[1], sprites[3], sprites[4]}));
    expectIndexesMatchPositions(batch);
    drawFrame(batch);
    EXPECT_EQ(at(10 + 2 * 20, 64), kClear);
    EXPECT_EQ(at(10 + 3 * 20, 64), kWhite);

    // A sprite's own child leaves the atlas with it.
    CCSprite* child = colour(0, 0, 0);
    sprites[4]->addChild(child);
    EXPECT_EQ(batch->getTextureAtlas()->totalQuads(), 5u);
    batch->removeChild(sprites[4], true);
    EXPECT_EQ(batch->getTextureAtlas()->totalQuads(), 3u);
    EXPECT_EQ(child->getBatchNode(), nullptr);
    expectIndexesMatchPositions(batch);

    batch->removeAllChildren();
    EXPECT_EQ(batch->getTextureAtlas()->totalQuads(), 0u);
    EXPECT_EQ(sprites[0]->getBatchNode(), nullptr);
    // With no quads nothing is drawn and no call is made.
    drawFrame(batch);
    EXPECT_EQ(glStateDrawCalls(), 0u);
}

TEST_F(BatchNodeTest, TheAtlasGrowsByAThirdWhenFull) {
    CCSpriteBatchNode* batch = CCSpriteBatchNode::createFromTexture(texture, 0);
    EXPECT_EQ(batch->getTextureAtlas()->capacity(), 29u);
    for (int i = 0; i < 29; ++i) batch->addChild(colour(0));
    EXPECT_EQ(batch->getTextureAtlas()->capacity(), 29u);
    batch->addChild(colour(0));
    EXPECT_EQ(batch->getTextureAtlas()->capacity(), 40u);
    for (int i = 0; i < 11; ++i) batch->addChild(colour(0));
    EXPECT_EQ(batch->getTextureAtlas()->capacity(), 54u);
    EXPECT_EQ(batch->getTextureAtlas()->totalQuads(), 41u);
}

TEST_F(BatchNodeTest, QuadsPlacedBeforeTheirSpritesKeepTheirIndex) {
    CCSpriteBatchNode* batch = CCSpriteBatchNode::createFromTexture(texture, 4);
    CCSprite* s5 = colour(0);
    CCSprite* s9 = colour(1);
    CCSprite* s7 = colour(2);
    batch->addSpriteKeepingQuad(s5, 5, 1);
    batch->addSpriteKeepingQuad(s9, 9, 2);
    batch->addSpriteKeepingQuad(s7, 7, 3);
    EXPECT_EQ(atlasOrder(batch), (std::vector<CCSprite*>{s5, s7, s9}));
    EXPECT_EQ(s7->getAtlasIndex(), 7u);
    EXPECT_FALSE(batch->childrenNeedSorting());

    // insertSpriteQuad grows the atlas past the index and writes the quad at once.
    CCSpriteBatchNode* layer = CCSpriteBatchNode::createFromTexture(texture, 2);
    CCSprite* tile = colour(3, 20, 20);
    layer->insertSpriteQuad(tile, 0);
    EXPECT_EQ(layer->getTextureAtlas()->totalQuads(), 1u);
    EXPECT_EQ(layer->getTextureAtlas()->quads()[0].bl.position.x, 16.0f);
    layer->addSpriteKeepingQuad(tile, 0, 0);
    drawFrame(layer);
    EXPECT_EQ(at(20, 20), kWhite);
}

TEST_F(BatchNodeTest, BatchedSpritesKeepTheAtlasTextureAndCollapseWhenHidden) {
    CCSpriteBatchNode* batch = CCSpriteBatchNode::createFromTexture(texture, 0);
    CCSprite* parent = colour(0, 30, 30);
    CCSprite* child = colour(1, 20, 4);
    batch->addChild(parent);
    parent->addChild(child);
    Picture other(8, 8);
    write("other.png", other.png());
    parent->setTexture(CCTextureCache::instance()->loadTexture("other.png"));
    EXPECT_EQ(parent->getTexture(), texture);

    // A colour change goes into the atlas at once.
    parent->setColor(CCColorRGB8(0, 0, 0));
    EXPECT_EQ(batch->getTextureAtlas()->quads()[parent->getAtlasIndex()].tl.color, CCColorRGBA8(0, 0, 0, 255));
    parent->setColor(CCColorRGB8(255, 255, 255));

    drawFrame(batch);
    EXPECT_EQ(at(30, 30), kRed);
    EXPECT_EQ(at(46, 30), kGreen);
    parent->setVisible(false);
    drawFrame(batch);
    EXPECT_TRUE(parent->isHiddenByAncestor());
    EXPECT_TRUE(child->isHiddenByAncestor());
    const CCQuad& hidden = batch->getTextureAtlas()->quads()[child->getAtlasIndex()];
    EXPECT_EQ(hidden.tr.position.x, 0.0f);
    EXPECT_EQ(hidden.tr.position.y, 0.0f);
    EXPECT_EQ(at(30, 30), kClear);
    EXPECT_EQ(at(46, 30), kClear);
    parent->setVisible(true);
    drawFrame(batch);
    EXPECT_EQ(at(46, 30), kGreen);
}

TEST_F(BatchNodeTest, BlendPairFollowsTheTexture) {
    EXPECT_EQ(CCSpriteBatchNode::createFromTexture(texture)->getBlendFunc(), CCBlendPair(GL_ONE, GL_ONE_MINUS_SRC_ALPHA));
    std::vector<uint8_t> rgb(4 * 4 * 3, 9);
    PngOptions options;
    options.colorType = 2;
    write("rgb.png", encodePng(4, 4, rgb, options));
    CCSpriteBatchNode* plain = CCSpriteBatchNode::createFromFile("rgb.png");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getBlendFunc(), CCBlendPair(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA));
    EXPECT_EQ(CCSpriteBatchNode::createFromFile("missing.png"), nullptr);
}

// Faults the batch node must not have: a refused child must not enter the atlas, and sprites
// that outlive their batch node must not point into it.
TEST_F(BatchNodeTest, RefusedChildrenAndOrphanedSpritesLeaveTheAtlasSound) {
    std::vector<std::string> lines;
    setLogSink([&](const std::string& line) { lines.push_back(line); });
    CCSpriteBatchNode* batch = CCSpriteBatchNode::createFromTexture(texture, 0);
    CCSprite* parent = colour(0);
    batch->addChild(parent);
    CCNode* elsewhere = CCNode::create();
    CCSprite* owned = colour(1);
    elsewhere->addChild(owned);
    parent->addChild(owned);  // already has a parent
    batch->addChild(owned);
    batch->addChild(CCNode::create());  // not a sprite
    parent->addChild(CCNode::create());
    EXPECT_EQ(batch->getTextureAtlas()->totalQuads(), 1u);
    EXPECT_EQ(owned->getBatchNode(), nullptr);
    EXPECT_EQ(lines.size(), 4u);
    setLogSink(nullptr);

    parent->retain();
    CCSprite* kept = colour(2);
    parent->addChild(kept);
    CCAutoreleasePoolStack::instance()->pop();  // the batch node goes
    EXPECT_EQ(parent->getBatchNode(), nullptr);
    EXPECT_EQ(parent->getTextureAtlas(), nullptr);
    EXPECT_EQ(kept->getBatchNode(), nullptr);
    // Unbatched again, it draws itself with its children.
    parent->addChild(colour(3, 0, 0));
    drawFrame(parent);
    EXPECT_EQ(glStateDrawCalls(), 3u);
    EXPECT_EQ(at(64, 64), kRed);
    parent->release();
}

} // namespace
