/*
 * Builds a boss fight question out of sprites around the node's own origin and turns the first tap
 * on an answer into one event. Building runs in a fixed order: the frame gives the inner size, the
 * bubble places itself and the question by that size, and the answers start at the question's left
 * edge. touchBegan looks up the tapped answer and hands its number to answer, which locks the
 * dialogue before it posts. A rebuild replaces the nodes but keeps the answered state.
 */
#include "game/minigames/suspects/BossFightDialogue.h"

#include <cstdlib>
#include <string>

#include "engine/core/CCDirector.h"
#include "engine/core/CCLayer.h"
#include "engine/core/CCTouch.h"
#include "engine/render/CCLabelTTF.h"
#include "engine/render/CCSprite.h"
#include "game/caseflow/GameCharacter.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/minigames/board/BossDecision.h"

using namespace engine;

namespace {

const CCColorRGB8 kTextColour(55, 42, 26);

// Numbers are padded to two digits: prefix "game_flow_popup" with n 5 gives
// "game_flow_popup_05.png".
CCSprite* piece(const char* prefix, int n)
{
    char name[48];
    std::snprintf(name, sizeof name, "%s_%02d.png", prefix, n);
    return CCSprite::createFromFrameName(name);
}

// Stretches a sprite to the size (a side of 0 keeps its own).
void stretch(CCSprite* sprite, float width, float height)
{
    const CCSize2D size = sprite->getContentSize();
    if (width > 0 && size.width > 0)
        sprite->setScaleX(width / size.width);
    if (height > 0 && size.height > 0)
        sprite->setScaleY(height / size.height);
}

} // namespace

BossFightDialogue* BossFightDialogue::create(BossDecision* decision)
{
    auto* node = new BossFightDialogue(decision);
    return finishCreate(node, node->initWithDecision());
}

bool BossFightDialogue::initWithDecision()
{
    // A null decision is refused here, so the build methods can use it unchecked.
    if (!DetLocalizedLayer::init() || !decision)
        return false;
    rebuild();
    setTouchMode(kCCTouchesOneByOne);
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    return true;
}

void BossFightDialogue::rebuild()
{
    removeAllChildren(true);
    // The old answer nodes went with the children. Clearing the slots matters because buildAnswers
    // leaves a slot alone when its portrait can't be made, and touchBegan would then use a dead
    // pointer.
    for (CCNode*& node : answers)
        node = nullptr;
    buildFrame();
    buildBubble();
    buildAnswers();
    const CCSize2D win = CCDirector::instance()->getWinSize();
    CCLayerColor* dimmer = CCLayerColor::create(CCColorRGBA8(0, 0, 0, 80), win.width, win.height);
    if (dimmer) {
        // The layer is shifted by half the window, so it covers the whole screen when this node
        // stands at the centre. At -3 it lies behind the frame pieces at -2.
        dimmer->setPosition(CCPoint2D(-win.width / 2, -win.height / 2));
        addChild(dimmer, -3);
    }
}

// Lays out nine pieces numbered row by row from the top left, with 5 in the middle. Slot 0 of the
// array is unused, so that index and file number agree. Corners keep their size, edges stretch
// along one axis and the centre along both.
void BossFightDialogue::buildFrame()
{
    CCSprite* p[10] = {nullptr};
    for (int n = 1; n <= 9; ++n)
        p[n] = piece("game_flow_popup", n);
    // What the side pieces leave over becomes the inner size. With sides 20 wide it is 882 - 40 =
    // 842, so w is 421 and the outer edge lies at 441.
    innerWidth = kFrameWidth - p[4]->getContentSize().width - p[6]->getContentSize().width;
    innerHeight = kFrameHeight - p[2]->getContentSize().height - p[8]->getContentSize().height;
    const float w = innerWidth / 2, h = innerHeight / 2;
    stretch(p[5], innerWidth, innerHeight);
    p[5]->setPosition(CCPoint2D(0, 0));
    // Each corner is anchored at the point that touches the inner area, so pieces of different
    // sizes still meet without a gap.
    const struct {
        int n;
        CCPoint2D anchor;
        CCPoint2D at;
    } corners[] = {{1, {1, 0}, {-w, h}}, {3, {0, 0}, {w, h}}, {7, {1, 1}, {-w, -h}}, {9, {0, 1}, {w, -h}}};
    for (const auto& corner : corners) {
        p[corner.n]->setAnchorPoint(corner.anchor);
        p[corner.n]->setPosition(corner.at);
    }
    stretch(p[4], 0, innerHeight);
    p[4]->setAnchorPoint(CCPoint2D(1, 0.5f));
    p[4]->setPosition(CCPoint2D(-w, 0));
    stretch(p[6], 0, innerHeight);
    p[6]->setAnchorPoint(CCPoint2D(0, 0.5f));
    p[6]->setPosition(CCPoint2D(w, 0));
    stretch(p[2], innerWidth, 0);
    p[2]->setAnchorPoint(CCPoint2D(0.5f, 0));
    p[2]->setPosition(CCPoint2D(0, h));
    stretch(p[8], innerWidth, 0);
    p[8]->setAnchorPoint(CCPoint2D(0.5f, 1));
    p[8]->setPosition(CCPoint2D(0, -h));
    for (int n = 1; n <= 9; ++n)
        addChild(p[n], -2);
}

void BossFightDialogue::buildBubble()
{
    portraitFrame = GameCharacter::create("ramka_01.png");
    float frameWidth = 0, frameHeight = 0;
    if (portraitFrame) {
        frameWidth = portraitFrame->getContentSize().width;
        frameHeight = portraitFrame->getContentSize().height;
        portraitFrame->setPosition(CCPoint2D(frameWidth / 2 - innerWidth / 1.65f, innerHeight / 4.2f));
        addChild(portraitFrame, -2);
    }
    // Without a portrait frame the tail and the emotions are placed from the origin instead.
    const CCPoint2D framePos = portraitFrame ? portraitFrame->getPosition() : CCPoint2D();

    // The bubble: 500 by 225, its top left corner at (-250, 268 / 2 - 20).
    constexpr float bubbleWidth = 500, bubbleHeight = 225;
    const float left = -250, top = kFrameHeight / 2 - 20;
    CCSprite* b[10] = {nullptr};
    for (int n = 1; n <= 9; ++n)
        b[n] = piece("game_flow_bubble", n);
    // Piece 1 gives the corner size for the whole bubble, so the four corners have to be equally
    // large.
    const float cw = b[1]->getContentSize().width, ch = b[1]->getContentSize().height;
    const float midWidth = bubbleWidth - 2 * cw, midHeight = bubbleHeight - 2 * ch;
    // Left and top edges of the columns and rows. Corners 30 wide and 25 high give columns at
    // -250, -220 and 220, and rows at 114, 89 and -86.
    const float xs[3] = {left, left + cw, left + bubbleWidth - cw};
    const float ys[3] = {top, top - ch, top - bubbleHeight + ch};
    const float widths[3] = {0, midWidth, 0};
    const float heights[3] = {0, midHeight, 0};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            CCSprite* s = b[row * 3 + col + 1];
            s->setAnchorPoint(CCPoint2D(0, 1));
            s->setPosition(CCPoint2D(xs[col], ys[row]));
            // The 0 entries leave a side unstretched, so only the middle column widens and only
            // the middle row grows in height.
            stretch(s, widths[col], heights[row]);
            addChild(s, -1);
        }
    bubbleTail = CCSprite::createFromFrameName("game_flow_bubble_11.png");
    bubbleTail->setPosition(CCPoint2D(framePos.x + frameWidth / 2.2f, b[1]->getPositionY() - ch / 10));
    addChild(bubbleTail, 1);

    questionLabel = DetLocalizedLabelTTF::createCentered(decision->questionKey.c_str(), "AmericanTypewriter", 24);
    if (questionLabel) {
        questionLabel->setColor(kTextColour);
        questionLabel->setAnchorPoint(CCPoint2D(0, 0.5f));
        // buildAnswers reads this x to line the answers up under the question.
        questionLabel->setPosition(CCPoint2D(158.76f - innerWidth / 2, 211.72f - innerHeight));
        addChild(questionLabel, 2);
    }

    CCSprite* emotions = CCSprite::createFromFrameName("boss_fight_emotions.png");
    emotions->setPosition(CCPoint2D(framePos.x - emotions->getContentSize().width * 0.1f,
                                    framePos.y + frameHeight / 2));
    addChild(emotions, 1);

    CCSprite* glow = CCSprite::createFromFrameName("boss_fight_txt_glow.png");
    glow->setPosition(CCPoint2D(335.16f, 0));
    glow->setScale(2.5f);
    addChild(glow, 1);
    // The width is taken from the unscaled glow: 100 gives a box of 170 inside a glow drawn 250
    // wide. The height of 0 leaves the number of text lines open.
    const CCSize2D box(glow->getContentSize().width * 1.7f, 0);
    if (DetLocalizedLabelTTF* helper =
            DetLocalizedLabelTTF::createWithDimensions("BOSS_HELPERTEXT", "AmericanTypewriter", box, CCLabelTTF::kAlignCenter, 20)) {
        helper->setColor(kTextColour);
        helper->setPosition(glow->getPosition());
        addChild(helper, 1);
    }
}

void BossFightDialogue::buildAnswers()
{
    // Falls back on the question's own x formula, so the answers stay in place when the label
    // could not be made.
    const float firstX = questionLabel ? questionLabel->getPositionX() : 158.76f - innerWidth / 2;
    float x = firstX;
    for (int i = 0; i < 3; ++i) {
        const std::string option = decision->getOption(i);
        // The option text has two meanings: for decision 1 it is a character number, otherwise the
        // name of a sprite frame.
        if (decision->id == 1) {
            GameCharacter* portrait = GameCharacter::create("ramka_01.png");
            if (!portrait)
                continue;
            portrait->setCharacter(std::atoi(option.c_str()), false);
            portrait->setNameVisible(false);
            portrait->setScale(0.65f);
            portrait->setAnchorPoint(CCPoint2D(0, 0.5f));
            const float height = portrait->getContentSize().height;
            portrait->setPosition(CCPoint2D(x, -0.1f * height * 0.65f));
            // The first portrait is drawn half transparent but is stored like the others, so it
            // can still be tapped.
            if (i == 0)
                portrait->setOpacity(128);
            // Steps on by the drawn width and a tenth of it: a portrait 200 wide is drawn at 130,
            // and the next starts 143 further on.
            x += portrait->getContentSize().width * 0.65f * 1.1f;
            addChild(portrait, 2);
            answers[i] = portrait;
        } else {
            CCSprite* frame = CCSprite::createFromFrameName("boss_fight_frame.png");
            frame->setAnchorPoint(CCPoint2D(0, 0.5f));
            const CCSize2D size = frame->getContentSize();
            frame->setPosition(CCPoint2D(x, -0.1f * size.height));
            CCSprite* picture = CCSprite::createFromFrameName(option);
            picture->setPosition(CCPoint2D(size.width / 2, size.height * 0.6f));
            frame->addChild(picture);
            x += size.width * 1.1f;
            addChild(frame, 2);
            answers[i] = frame;
        }
    }
}

bool BossFightDialogue::touchBegan(CCTouch* touch, CCEvent*)
{
    if (answered || !touch)
        return true;
    // Bounding boxes are in the space of the answers' parent, which is this node, so the touch is
    // converted to that space first.
    const CCPoint2D point = worldToLocal(touch->getLocation());
    for (int n = 1; n <= 3; ++n)
        if (answers[n - 1] && answers[n - 1]->getBoundingBox().containsPoint(point)) {
            answer(n);
            break;
        }
    // The touch is claimed even when it hits no answer, so the dialogue stays modal.
    return true;
}

void BossFightDialogue::answer(int n)
{
    if (answered)
        return;
    // The lock is set before posting, so a listener that calls back into answer can't cause a
    // second event.
    answered = true;
    setTouchEnabled(false);
    // Both numbers count from 1, unlike the slots of the answers array.
    MinigameEventBus::post(
        new MinigameEventBossFightAnswer(new MinigameEventBossFightAnswer::Payload(n == decision->correctAnswer)));
}
