/*
 * Draws a "have/needed" text with a star to its right and sizes itself to fit both. Creation and
 * every update store the fraction and run layout(), which makes the label and star on first need
 * and reuses them afterwards. The level is fixed at creation, so a new level needs a new counter.
 */
#include "game/office/StarsOnTopBarCounter.h"

#include <algorithm>
#include <cstdio>

#include "engine/render/CCLabelTTF.h"
#include "engine/render/CCSprite.h"
#include "game/foundation/FontNames.h"
#include "game/foundation/ProfileManager.h"

using namespace engine;

StarsOnTopBarCounter* StarsOnTopBarCounter::create(int level, float fraction)
{
    auto* counter = new StarsOnTopBarCounter();
    return finishCreate(counter, counter->initWith(level, fraction));
}

bool StarsOnTopBarCounter::initWith(int level, float fraction)
{
    if (!CCNode::init())
        return false;
    level_ = level;
    fraction_ = fraction;
    // Centred on the bar it sits on.
    setAnchorPoint(CCPoint2D(0.5f, 0.5f));
    layout();
    return true;
}

void StarsOnTopBarCounter::update(float fraction)
{
    fraction_ = fraction;
    layout();
}

void StarsOnTopBarCounter::layout()
{
    ProfileManager* profiles = ProfileManager::getInstance();
    const int next = profiles->getLevelThreshold(level_ + 1);
    // A threshold below 1 means there is no next level, so whatever was built earlier is hidden
    // rather than removed.
    if (next < 1) {
        if (label_)
            label_->setVisible(false);
        if (star_)
            star_->setVisible(false);
        return;
    }
    const int span = next - std::max(profiles->getLevelThreshold(level_), 0);
    char text[32];
    // The cast drops the fraction of a star. With thresholds 10 and 22 the span is 12: a fraction
    // of 0.5 gives "6/12", and 0.99 gives 11.88, shown as "11/12".
    std::snprintf(text, sizeof text, "%i/%i", static_cast<int>(static_cast<float>(span) * fraction_), span);
    if (!label_) {
        label_ = CCLabelTTF::create(text, getRegularFontName(), 22);
        if (!label_)
            return;
        label_->setColor(CCColorRGB8(58, 46, 38));
        addChild(label_);
    } else {
        label_->setString(text);
    }
    if (!star_) {
        star_ = CCSprite::createFromFrameName("office_exp_bar_star.png");
        if (star_)
            addChild(star_);
    }
    label_->setVisible(true);
    const CCSize2D l = label_->getContentSize();
    label_->setPosition(CCPoint2D(l.width / 2, l.height / 2));
    CCSize2D s(0, 0);
    if (star_) {
        star_->setVisible(true);
        s = star_->getContentSize();
        // The star's left edge comes 5 past the label's right edge: a label 40 wide and a star 20
        // wide put its centre at 55, and the whole node is 65 wide.
        star_->setPosition(CCPoint2D(l.width / 2 + l.width / 2 + 5 + s.width / 2, l.height / 2));
    }
    setContentSize(CCSize2D(l.width + s.width + 5, std::max(l.height, s.height)));
}
