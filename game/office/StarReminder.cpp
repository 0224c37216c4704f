/*
 * Shows a number on a bubble that keeps growing and shrinking. Creation and each successful update
 * both end in show(), which stores the number and writes it to the label, if there is one.
 */
#include "game/office/StarReminder.h"

#include <string>

#include "engine/core/CCActionEase.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/render/CCLabelTTF.h"
#include "engine/render/CCSprite.h"
#include "game/foundation/FontNames.h"
#include "game/foundation/PlayerProfile.h"

using namespace engine;

StarReminder* StarReminder::create(int count)
{
    auto* reminder = new StarReminder();
    return finishCreate(reminder, reminder->initWith(count));
}

bool StarReminder::initWith(int count)
{
    if (!CCNode::init())
        return false;
    bubble_ = CCSprite::createFromFrameName("game_flow_notification_bg_3.png");
    if (!bubble_)
        return false;
    addChild(bubble_, -1);
    // One pulse takes 1.6 seconds: 0.8 up to 1.1 times the size, 0.8 back to 1.0. The label is the
    // bubble's child, so it scales along.
    bubble_->startAction(CCRepeatForever::create(static_cast<CCActionInterval*>(
        CCSequence::createFromPair(CCEaseSineInOut::create(CCScaleTo::create(0.8f, 1.1f)),
                                   CCEaseSineInOut::create(CCScaleTo::create(0.8f, 1.0f))))));
    label_ = CCLabelTTF::create("", getRegularFontName(), 22);
    if (label_) {
        const CCSize2D size = bubble_->getContentSize();
        label_->setPosition(CCPoint2D(size.width / 2, size.height / 2 + 1));
        bubble_->addChild(label_);
    }
    show(count);
    return true;
}

bool StarReminder::update()
{
    const int count = countAffordableSkills();
    // With a count of 0 the old number stays on the bubble; the false result leaves it to the
    // caller to take the reminder away.
    if (count < 1)
        return false;
    show(count);
    return true;
}

void StarReminder::show(int count)
{
    count_ = count;
    if (label_)
        label_->setString(std::to_string(count).c_str());
}
