/*
 * Builds a framed portrait in layers: background and figure behind, frame and name in front. The
 * detective is complete after init, with the figure and name taken from the current profile. Any
 * other character starts as an empty frame and is filled once by setCharacter from its definition
 * and layout file. The content size set in init is the measure for every later position, so the
 * frame must be in place first.
 */
#include "game/caseflow/GameCharacter.h"

#include "game/office/DetectiveBody.h"

#include "engine/render/CCLabelTTF.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "game/foundation/CharacterDefinitions.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/FontNames.h"
#include "game/foundation/LayeredLayout.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/ui/RVKLabelTTF.h"

#include <algorithm>

using namespace engine;

namespace {
const CCColorRGB8 kNameColor{95, 86, 71};
const char* const kBackgroundFrame = "game_flow_people_frame_bg.png";
} // namespace

GameCharacter::GameCharacter(const std::string& image, bool isDetective) : frameImage(image), detective(isDetective) {}

GameCharacter* GameCharacter::create(const std::string& frameImage)
{
    // The cache is asked first because creating a sprite from an unknown frame name yields the
    // error texture rather than null.
    if (!CCSpriteFrameCache::instance()->getFrame(frameImage))
        return nullptr;
    auto* portrait = new GameCharacter(frameImage, false);
    return finishCreate(portrait, portrait->init());
}

GameCharacter* GameCharacter::createDetective(const std::string& frameImage)
{
    auto* portrait = new GameCharacter(frameImage, true);
    return finishCreate(portrait, portrait->init());
}

bool GameCharacter::init()
{
    if (!CCSprite::init())
        return false;
    CCSprite* frame = CCSprite::createFromFrameName(frameImage);
    if (!frame)
        return false;
    addChild(frame, 0);
    frame->setScale(kFrameScale);
    const CCSize2D frameSize = frame->getContentSize();
    // The node takes the frame's drawn size: a frame 200 wide gives a portrait 126 wide at scale
    // 0.63.
    setContentSize(CCSize2D(frameSize.width * kFrameScale, frameSize.height * kFrameScale));
    const CCSize2D size = getContentSize();
    frame->setPosition(CCPoint2D(size.width / 2, size.height / 2));
    if (!detective)
        return true;

    // Background and body both sit at z -1, so the background must be added first to stay behind
    // the figure; the frame at z 0 covers the edges of both.
    addBackground();
    // The customised figure stands on the background.
    body = DetectiveBody::create();
    // An empty node stands in for a missing figure, so the code below always has a body to place.
    if (!body)
        body = CCNode::create();
    body->setPosition(background ? background->getPosition() : CCPoint2D(size.width / 2, size.height / 1.8f));
    body->setScale(kBodyScale);
    addChild(body, -1);

    PlayerProfile* profile = ProfileManager::getInstance()->getCurrentProfile();
    const std::string name = profile ? profile->getString(ProfileValueName) : std::string();
    // The length is in bytes, not letters: 15 bytes still get size 20, 16 get size 16, and
    // accented letters in UTF-8 count more than once.
    nameLabel = RVKLabelTTF::createCentered(name.c_str(), getRegularFontName(), name.size() < 16 ? 20.0f : 16.0f);
    if (nameLabel) {
        nameLabel->setColor(kNameColor);
        nameLabel->setPosition(CCPoint2D(size.width / 2, size.height / 7));
        addChild(nameLabel, 0);
    }
    return true;
}

void GameCharacter::addBackground()
{
    const CCSize2D size = getContentSize();
    background = CCSprite::createFromFrameName(kBackgroundFrame);
    if (!background)
        return;
    background->setPosition(CCPoint2D(size.width / 2, size.height / 1.8f));
    background->setScale(kBackgroundScale);
    addChild(background, -1);
}

void GameCharacter::setCharacter(int id, bool withName)
{
    // A portrait is filled once. Any body, even an empty one, blocks a later call, so another
    // character needs a new portrait.
    if (detective || body)
        return;
    const NpcDefinition* record = findNpcDefinition(id);
    if (!record)
        return;
    characterId = id;
    addBackground();
    const CCSize2D size = getContentSize();
    const CCPoint2D centre(size.width / 2, size.height / 1.8f);
    body = CCNode::create();
    body->setPosition(CCPoint2D(centre.x, centre.y - size.height / 20));
    addChild(body, -1);

    LayeredLayout layout;
    // An unreadable layout leaves the background, an empty body and no name, with the id already
    // set.
    if (!readLayeredLayout(layoutPathInFolder("suspects_definitions", record->layoutFile), layout))
        return;
    // Scales and anchors are reals, as every other reader of the format takes them.
    for (const LayoutLayer& layer : portraitLayers(layout))
        addPlacedLayerSprite(body, layer);
    body->setScale(kBodyScale);

    if (withName) {
        // A character's name is a text key, so its label can follow a language change; the
        // detective's name is the player's own text.
        DetLocalizedLabelTTF* label =
            DetLocalizedLabelTTF::createCentered(record->nameKey.c_str(), getRegularFontName(), 20.0f);
        if (label) {
            label->setColor(kNameColor);
            label->setPosition(CCPoint2D(size.width / 2, size.height / 7));
            addChild(label, 0);
            nameLabel = label;
        }
    }
}

void GameCharacter::setNameVisible(bool visible)
{
    if (nameLabel)
        nameLabel->setVisible(visible);
}
