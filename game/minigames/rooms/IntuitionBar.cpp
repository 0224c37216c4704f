#include "game/minigames/rooms/IntuitionBar.h"

#include <algorithm>

#include "engine/core/CCActionEase.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/render/CCSprite.h"

using namespace engine;

namespace {
constexpr int kPulseTag = 123;
constexpr int kMarkerMoveTag = 197;
} // namespace

IntuitionBar* IntuitionBar::create(Case* caseRecord, float height, int maximum)
{
    auto* bar = new IntuitionBar();
    if (bar->init(caseRecord, height, maximum)) {
        bar->autorelease();
        return bar;
    }
    bar->release();
    return nullptr;
}

bool IntuitionBar::init(Case* caseRecord, float height, int maximum)
{
    if (!CCNode::init() || maximum <= 0)
        return false;
    case_ = caseRecord;
    maximum_ = maximum;
    CCSprite* base = CCSprite::createFromFrameName("searching_screen_pasek_01.png");
    const float buttonHeight =
        CCSprite::createFromFrameName("searching_screen_intuition_button.png")->getContentSize().height;
    halfWidth_ = base->getContentSize().width / 2;
    setContentSize(CCSize2D(base->getContentSize().width, height));
    bottom_ = 1.3f * buttonHeight;
    length_ = static_cast<float>(static_cast<int>(height - bottom_));
    base->setAnchorPoint(CCPoint2D(0.5f, 0));
    base->setPosition(CCPoint2D(halfWidth_, bottom_));
    base->setScaleY(base->getContentSize().height > 0 ? length_ / base->getContentSize().height : 1.0f);
    addChild(base, 0, 1025);
    magnifier_ = CCSprite::createFromFrameName("searching_screen_lupa.png");
    magnifier_->setAnchorPoint(CCPoint2D(0.58f, 0.72f));
    magnifier_->setPosition(CCPoint2D(halfWidth_, bottom_));
    addChild(magnifier_, 1, 1024);
    levelMarker_ = CCSprite::createFromFrameName("searching_screen_intuition_lvl.png");
    levelMarker_->setPosition(CCPoint2D(halfWidth_, bottom_));
    addChild(levelMarker_, 2);
    return true;
}

float IntuitionBar::yOf(int value) const
{
    return bottom_ + value * (length_ / maximum_);
}

void IntuitionBar::setValue(int value, bool immediate)
{
    value_ = value;
    const int shown = std::min(cap_, value);
    if (shown != shown_ || immediate) {
        magnifier_->stopAllActions();
        const CCPoint2D target(halfWidth_, yOf(shown));
        if (immediate)
            magnifier_->setPosition(target);
        else
            magnifier_->startAction(CCEaseSineInOut::create(CCMoveTo::create(0.5f, target)));
        shown_ = shown;
        return;
    }
    CCAction* pulse = CCSequence::createFromPair(CCScaleTo::create(0.2f, 1.2f), CCScaleTo::create(0.2f, 1.0f));
    pulse->setTag(kPulseTag);
    magnifier_->startAction(pulse);
}

void IntuitionBar::raiseCap(int amount)
{
    if (cap_ == maximum_)
        return;
    cap_ = static_cast<int>(std::min<long long>(maximum_, static_cast<long long>(cap_) + amount));
    levelMarker_->stopActionByTag(kMarkerMoveTag);
    CCAction* move = CCEaseSineInOut::create(CCMoveTo::create(0.4f, CCPoint2D(halfWidth_, yOf(cap_))));
    move->setTag(kMarkerMoveTag);
    levelMarker_->startAction(move);
    setValue(value_, false);
}
