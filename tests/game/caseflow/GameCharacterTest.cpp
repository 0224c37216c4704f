// Character portraits: a character's layers from its layout (the file's first and last layer left out, scales and
// anchors read as reals), the detective's name sizes, and what a missing frame or a detective refuses.
#include "tests/game/caseflow/CaseflowFixture.h"

#include "engine/core/CCArray.h"
#include "engine/render/CCLabelTTF.h"
#include "engine/render/CCSprite.h"
#include "game/caseflow/GameCharacter.h"
#include "game/foundation/CharacterDefinitions.h"
#include "game/foundation/LayeredLayout.h"

using namespace caseflow_test;

namespace {

using GameCharacterTest = CaseflowTest;

// The sprites of the portrait's body in child order. A portrait without a body gives an empty
// list, and a child that is not a sprite gives a null entry, which the caller checks for.
std::vector<engine::CCSprite*> layersOf(GameCharacter* portrait)
{
    std::vector<engine::CCSprite*> out;
    engine::CCArray* children = portrait->getBody() ? portrait->getBody()->getChildren() : nullptr;
    for (uint32_t i = 0; children && i < children->count(); ++i)
        out.push_back(dynamic_cast<engine::CCSprite*>(children->objectAtIndex(i)));
    return out;
}

} // namespace

TEST_F(GameCharacterTest, ACharacterDrawsTheInnerLayersOfItsLayoutWithRealScalesAndAnchors)
{
    GameCharacter* portrait = GameCharacter::create("ramka_01.png");
    ASSERT_NE(portrait, nullptr);
    EXPECT_FLOAT_EQ(portrait->getContentSize().width, 280 * GameCharacter::kFrameScale);
    portrait->setCharacter(10, true);

    const NpcDefinition* record = findNpcDefinition(10);
    ASSERT_NE(record, nullptr);
    LayeredLayout layout;
    // The test reads the layout itself and compares the portrait with it, so it holds no numbers
    // of its own for the artwork.
    ASSERT_TRUE(readLayeredLayout(layoutPathInFolder("suspects_definitions", record->layoutFile), layout));
    // Three layers are the least that leave an inner one; with fewer, the size minus 2 or the use
    // of layers[0] below would make no sense.
    ASSERT_GE(layout.layers.size(), 3u);
    const std::vector<engine::CCSprite*> layers = layersOf(portrait);
    ASSERT_EQ(layers.size(), layout.layers.size() - 2);
    for (size_t i = 0; i < layers.size(); ++i) {
        // Shifted by one because the first layer is not drawn: of five layers, sprites 0, 1 and 2
        // belong to layers 1, 2 and 3.
        const LayoutPlacement& p = layout.layers[i + 1].placement;
        ASSERT_NE(layers[i], nullptr);
        EXPECT_FLOAT_EQ(layers[i]->getAnchorPoint().x, p.anchorX);
        EXPECT_FLOAT_EQ(layers[i]->getAnchorPoint().y, p.anchorY);
        EXPECT_FLOAT_EQ(layers[i]->getScaleY(), p.scaleY);
        EXPECT_FLOAT_EQ(layers[i]->getPositionY(), p.y);
        EXPECT_EQ(layers[i]->getOpacity(), static_cast<uint8_t>(p.alpha));
        EXPECT_EQ(layers[i]->getZOrder(), p.depth);
    }
    // A half survives only if anchors are read as reals; cut down to a whole number it would be 0.
    EXPECT_FLOAT_EQ(layers[0]->getAnchorPoint().x, 0.5f);
    EXPECT_FLOAT_EQ(portrait->getBody()->getScale(), GameCharacter::kBodyScale);
    ASSERT_NE(portrait->getNameLabel(), nullptr);
    EXPECT_EQ(std::string(portrait->getNameLabel()->getString()), StringDatabase::getInstance()->getText("NPC_10"));
    portrait->setNameVisible(false);
    EXPECT_FALSE(portrait->getNameLabel()->isVisible());
}

TEST_F(GameCharacterTest, TheDetectivesNameShrinksFrom16BytesAndSetCharacterLeavesTheDetectiveAlone)
{
    PlayerProfile* profile = makeProfile();
    ASSERT_NE(profile, nullptr);
    // The two longer names are 15 and 16 bytes, one on each side of the step from size 20 to 16.
    for (const auto& [name, size] : std::vector<std::pair<std::string, float>>{
             {"Sam Spade", 20.0f}, {"Fifteen chars..", 20.0f}, {"Sixteen chars...", 16.0f}}) {
        // Set before createDetective(), so that the new portrait shows this name.
        profile->setString(ProfileValueName, name);
        GameCharacter* detective = GameCharacter::createDetective("ramka_01.png");
        ASSERT_NE(detective, nullptr);
        ASSERT_NE(detective->getNameLabel(), nullptr);
        EXPECT_EQ(std::string(detective->getNameLabel()->getString()), name);
        EXPECT_FLOAT_EQ(detective->getNameLabel()->getFontSize(), size) << name;
        EXPECT_NE(detective->getBackground(), nullptr);
        // The child count before the call shows whether setCharacter() added a body or a second
        // name to the detective.
        const uint32_t children = detective->childCount();
        detective->setCharacter(10, true);
        EXPECT_EQ(detective->childCount(), children);
        // The detective has the id -1, and asking for character 10 does not change it.
        EXPECT_EQ(detective->getCharacterId(), -1);
    }
}

TEST_F(GameCharacterTest, AMissingFrameOrCharacterGivesNoPortraitOrAnEmptyOne)
{
    EXPECT_EQ(GameCharacter::create("no_such_frame.png"), nullptr);
    GameCharacter* portrait = GameCharacter::create("ramka_01.png");
    ASSERT_NE(portrait, nullptr);
    portrait->setCharacter(987654, true);
    // The checks apply just while the definitions have no character with this number. The portrait
    // itself exists either way, without body and name.
    if (!findNpcDefinition(987654)) {
        EXPECT_EQ(portrait->getBody(), nullptr);
        EXPECT_EQ(portrait->getNameLabel(), nullptr);
    }
}
