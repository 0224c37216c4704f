/*
 * Shows a cost text with an optional icon badge to its right and sizes the node around both. init
 * stores the two values, and each later change of seconds or state goes through rebuild, which
 * drops the old label and badge and makes new ones. Pointers got from getLabel or getBadge, and a
 * colour set from outside, therefore last only until the next rebuild.
 */
#include "game/minigames/rooms/SearchTimeControl.h"

#include <algorithm>

#include "engine/render/CCLabelTTF.h"
#include "engine/render/CCSprite.h"
#include "game/foundation/FontNames.h"
#include "game/ui/RVKLabelTTF.h"
#include "game/minigames/rooms/CostPopup.h"

using namespace engine;

SearchTimeControl* SearchTimeControl::create(int seconds, int state)
{
    auto* control = new SearchTimeControl();
    if (control->init(seconds, state)) {
        control->autorelease();
        return control;
    }
    control->release();
    return nullptr;
}

bool SearchTimeControl::init(int seconds, int state)
{
    if (!CCNode::init())
        return false;
    seconds_ = seconds;
    state_ = state;
    rebuild();
    // Without a label init fails, and create returns null.
    return label_ != nullptr;
}

void SearchTimeControl::setSeconds(int seconds)
{
    seconds_ = seconds;
    rebuild();
}

void SearchTimeControl::setState(int state)
{
    if (badge_) {
        badge_->removeFromParent(true);
        badge_ = nullptr;
    }
    state_ = state;
    rebuild();
}

void SearchTimeControl::setLabelColour(const CCColorRGB8& colour)
{
    if (label_)
        label_->setColor(colour);
}

void SearchTimeControl::rebuild()
{
    if (label_)
        label_->removeFromParent(true);
    label_ = RVKLabelTTF::createCentered("", getRegularFontName(), 18.0f);
    if (!label_)
        return;
    label_->setColor(CCColorRGB8(73, 71, 71));
    label_->setAnchorPoint(CCPoint2D(0, 0));
    addChild(label_);
    // -1 stands for no cost to show. The label is still made but hidden, so getLabel has something
    // to return.
    if (seconds_ == -1) {
        label_->setVisible(false);
    } else {
        label_->setString(costText(seconds_).c_str());
        label_->setVisible(true);
    }
    if (badge_) {
        badge_->removeFromParent(true);
        badge_ = nullptr;
    }
    // Plain, or a number outside the enum, gets no badge.
    const char* icon = state_ == Fire    ? "searching_screen_fire_ico.png"
                       : state_ == Alarm ? "searching_screen_alarm_ico.png"
                       : state_ == Locked ? "searching_screen_locked_ico.png"
                                          : nullptr;
    // A hidden label takes no room.
    const CCSize2D labelSize = label_->isVisible() ? label_->getContentSize() : CCSize2D(0, 0);
    CCSize2D badgeSize(0, 0);
    if (icon) {
        badge_ = CCSprite::createFromFrameName("searching_screen_ico_bg.png");
        badgeSize = badge_->getContentSize();
        CCSprite* mark = CCSprite::createFromFrameName(icon);
        mark->setPosition(CCPoint2D(badgeSize.width / 2, badgeSize.height / 2));
        badge_->addChild(mark, 2);
        badge_->setAnchorPoint(CCPoint2D(0, 0));
        // The badge starts 2 past the text: at 42 for a label 40 wide, at 2 when the label is
        // hidden.
        badge_->setPosition(CCPoint2D(seconds_ == -1 ? 2.0f : label_->getContentSize().width + 2.0f, 0));
        addChild(badge_);
        // Beside a badge the text is centred on the badge's height; alone it keeps the lower left
        // anchor set above.
        label_->setAnchorPoint(CCPoint2D(0, 0.5f));
        label_->setPosition(CCPoint2D(0, badgeSize.height / 2));
    }
    // Widths add up and the taller part sets the height: a 40 by 20 label with a 30 by 32 badge
    // gives 70 by 32.
    setContentSize(CCSize2D(badgeSize.width + labelSize.width, std::max(badgeSize.height, labelSize.height)));
}
