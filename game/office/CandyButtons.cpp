/*
 * Builds the corner button of the candy delivery and the candies hidden on furniture. The corner
 * button rebuilds its icon and countdown whenever setReady is called and takes the delivery's
 * state from the shared CandiesInOfficeManager. A hidden candy turns its item's chance, the
 * bonuses and one random draw into a number of candies.
 */
#include "game/office/CandyButtons.h"

#include <cstdlib>

#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCTouch.h"
#include "engine/render/CCSprite.h"
#include "game/office/CandiesInOfficeManager.h"
#include "game/office/GraphicalCountdownTimer.h"
#include "game/office/OfficeFurnitureSlot.h"
#include "game/office/SingleFurnitureItemDescription.h"

using namespace engine;

namespace {
constexpr float kFrameScale = 0.7f;
constexpr int kFrameZ = -2;

float unitRandom() { return static_cast<float>(std::rand()) / 2147483648.0f; }

// A phone-sized window: no side of 1024, or a retina tablet's 2048.
bool isPhoneWindow()
{
    // 1024 by 768 gives false and 960 by 640 true; 2048 by 1536 is true as well.
    const CCSize2D win = CCDirector::instance()->getWinSize();
    const bool has1024 = win.width == 1024 || win.height == 1024;
    const bool has2048 = win.width == 2048 || win.height == 2048;
    return !has1024 || has2048;
}
} // namespace

// ---- the corner button ----

CandiesDeliveryButton* CandiesDeliveryButton::create()
{
    auto* button = new CandiesDeliveryButton();
    if (!button->init()) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

bool CandiesDeliveryButton::init()
{
    if (!SimpleButton::init())
        return false;
    CCNode* frame = CCNode::create();
    if (!frame)
        return false;
    // Each corner piece meets the others at the frame's centre.
    struct Corner {
        const char* name;
        float ax, ay;
    };
    // Anchor (1, 0) puts the first piece's lower right corner on the frame's origin, so it fills
    // the upper left quarter.
    const Corner corners[] = {{"game_flow_popup_01.png", 1.0f, 0.0f},
                              {"game_flow_popup_03.png", 0.0f, 0.0f},
                              {"game_flow_popup_07.png", 1.0f, 1.0f},
                              {"game_flow_popup_09.png", 0.0f, 1.0f}};
    CCSize2D sizes[4];
    for (int i = 0; i < 4; ++i) {
        CCSprite* piece = CCSprite::createFromFrameName(corners[i].name);
        if (!piece)
            continue;
        piece->setAnchorPoint(CCPoint2D(corners[i].ax, corners[i].ay));
        frame->addChild(piece);
        sizes[i] = piece->getContentSize();
    }
    frame->setScale(kFrameScale);
    addChild(frame, kFrameZ);
    setContentSize(CCSize2D((sizes[2].width + sizes[3].width) * kFrameScale,
                            (sizes[0].height + sizes[1].height) * kFrameScale));
    // Comes after the content size, which setReady needs to place a countdown.
    setReady(false);
    return true;
}

// Drops the old icon and countdown and builds new ones, so it can be repeated for the same state,
// for example once a delivery has been requested.
void CandiesDeliveryButton::setReady(bool isReady)
{
    if (icon) {
        icon->removeFromParent(true);
        icon = nullptr;
    }
    if (countdown) {
        // Unregistered before it is removed, so that the timers keep no pointer to a node that
        // removal may destroy.
        CountdownTimerManager::sharedManager()->removeListenerEverywhere(countdown);
        countdown->removeFromParent(true);
        countdown = nullptr;
    }
    // An earlier call may have hidden the button.
    setVisible(true);
    CandiesInOfficeManager* manager = CandiesInOfficeManager::sharedManager();
    if (isReady) {
        icon = CCSprite::createFromFrameName("candy_ico.png");
        if (icon) {
            icon->setScale(0.7f);
            addChild(icon);
        }
    } else {
        icon = CCSprite::createFromFrameName("candy_timer.png");
        if (icon) {
            icon->setPosition(CCPoint2D(0.0f, 8.0f));
            addChild(icon);
        }
        if (manager->isActive()) {
            CountdownTimer* timer = CountdownTimerManager::sharedManager()->getReloadedTimer(manager);
            countdown = GraphicalCountdownTimer::create(timer, CCColorRGB8{146, 131, 99}, 18);
            if (countdown) {
                countdown->setPosition(CCPoint2D(0.0f, 24.0f - getContentSize().height / 2));
                addChild(countdown);
                countdown->start();
            }
        } else {
            setVisible(false);
        }
    }
    ready = isReady;
}

// ---- a hidden candy ----

FurnitureCandyButton* FurnitureCandyButton::create(SingleFurnitureItemDescription* item)
{
    auto* button = new FurnitureCandyButton(item);
    if (!button->initWithItem()) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

bool FurnitureCandyButton::initWithItem()
{
    if (!SimpleButton::init())
        return false;
    CCSprite* sprite = CCSprite::createFromFrameName("hidden_candy.png");
    if (!sprite)
        return false;
    addChild(sprite);
    setContentSize(sprite->getContentSize());
    // Each candy wobbles out of step with the others.
    sprite->setRotation((unitRandom() * 2.0f - 1.0f) * 15.0f);
    const float r1 = unitRandom();
    const float r2 = unitRandom();
    const float r3 = unitRandom();
    // Each half of the wobble lasts between 0.4 and about 0.57 seconds.
    const float t = (r1 / 3.0f + 0.8f) * 0.5f;
    const float r4 = unitRandom();
    // r2 decides whether the candy grows or shrinks first. With r2 0.7, r3 0.55 and r4 0.11 it
    // scales to 1.1, then to 0.98.
    const float first = r2 > 0.5f ? 1.0f + r3 / 5.5f : 1.0f - r3 / 5.5f;
    const float second = r2 > 0.5f ? 1.0f - r4 / 5.5f : 1.0f + r4 / 5.5f;
    sprite->startAction(CCRepeatForever::create(static_cast<CCActionInterval*>(
        CCSequence::createFromPair(CCScaleTo::create(t, first), CCScaleTo::create(t, second)))));
    return true;
}

// The guarantee is tested before drawing, so a guaranteed candy leaves the random sequence
// untouched.
int FurnitureCandyButton::candyCount() const
{
    const float value = item ? item->candyChance : 0.0f;
    if (value < 1.0f && guaranteed)
        return 1;
    return candyCount(unitRandom());
}

// The guarantee looks at the item's own chance: below 1 it yields exactly one candy and the
// bonuses are ignored. Otherwise the whole part of the sum is certain and the draw decides the
// rest. A sum of 2.3 leaves 0.3 after two rounds, so a draw of 0.25 gives 3 candies and 0.5 gives
// 2.
int FurnitureCandyButton::candyCount(float draw) const
{
    float value = item ? item->candyChance : 0.0f;
    if (value < 1.0f && guaranteed)
        return 1;
    value += bonusChance;
    OfficeFurnitureSlot* slot = item ? item->slot : nullptr;
    // -1 marks a slot without this bonus. Three owned and delivered variants at 0.1 add 0.3.
    if (slot && slot->candyBonusPerDelivery != -1.0f) {
        int delivered = 0;
        for (SingleFurnitureItemDescription* variant : slot->getVariants())
            if (variant->isOwned() && variant->delivered)
                ++delivered;
        value += slot->candyBonusPerDelivery * static_cast<float>(delivered);
    }
    int count = 0;
    while (value > 1.0f) {
        ++count;
        value -= 1.0f;
    }
    // Without the test for a value above 0, a draw of exactly 0 would pay a candy at no chance.
    return count + (value > 0.0f && draw <= value ? 1 : 0);
}

// The box is centred on the button's origin: 40 points wide, it accepts x from -20 to 20, or from
// -50 to 50 in a phone window.
bool FurnitureCandyButton::containsTouch(CCTouch* touch)
{
    if (!enabled || !touch)
        return false;
    const CCPoint2D p = touchToLocal(touch);
    CCSize2D s = getContentSize();
    if (isPhoneWindow()) {
        s.width *= 2.5f;
        s.height *= 2.5f;
    }
    return p.x >= -s.width / 2 && p.x <= s.width / 2 && p.y >= -s.height / 2 && p.y <= s.height / 2;
}
