/*
 * Fills a sprite bubble with an icon and a number and keeps the number current. showNext()
 * rebuilds the content for a new piece kind and records the count in shownCount_; updateCount()
 * then compares against that value and changes the existing counter in place. The layout depends
 * on sideMode_, so a side picture has to be set up before showNext() runs, as
 * createWithSidePicture() does. The counter's visibility flag outlives a rebuild.
 */
#include "game/shop/NextPuzzlePopup.h"

#include "engine/core/CCActionEase.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "game/minigames/board/PuzzleDefinition.h"
#include "game/ui/Counter.h"

using namespace engine;

namespace {

constexpr int kWildcardKind = 6;
constexpr float kIconScale = 0.7f;

} // namespace

NextPuzzlePopup* NextPuzzlePopup::create(const std::string& frameName)
{
    auto* popup = new NextPuzzlePopup();
    return finishCreate(popup, popup->initFromFrameName(frameName));
}

NextPuzzlePopup* NextPuzzlePopup::createWithSidePicture(const std::string& frameName, CCSprite* picture, int sideMode)
{
    NextPuzzlePopup* popup = create(frameName);
    if (!popup)
        return nullptr;
    // The mode is stored even when the picture is null, and the mode alone decides
    // hasSidePicture(), so the content can move right with an empty left side.
    popup->sideMode_ = sideMode;
    if (picture) {
        const CCSize2D size = popup->getContentSize();
        picture->setScale(kIconScale);
        picture->setPosition(CCPoint2D(0.25f * size.width, 0.55f * size.height));
        popup->addChild(picture);
        popup->sidePicture_ = picture;
    }
    return popup;
}

void NextPuzzlePopup::showNext(int count, PuzzleDefinition* definition)
{
    if (!definition)
        return;
    // A new kind replaces the old icon and number instead of piling up over them.
    for (CCNode** old : {reinterpret_cast<CCNode**>(&icon_), reinterpret_cast<CCNode**>(&counter_),
                         reinterpret_cast<CCNode**>(&wildcardMark_)}) {
        // Goes through the addresses of the three members so that each pointer is also cleared.
        // The wildcard mark must be reset here because the code below makes one for the wildcard
        // kind alone.
        if (*old)
            (*old)->removeFromParent(true);
        *old = nullptr;
    }
    icon_ = CCSprite::createFromFrameName(definition->imageName);
    counter_ = Counter::create(count);
    if (!icon_ || !counter_)
        return;
    icon_->setScale(kIconScale);
    const CCSize2D size = getContentSize();
    const float counterWidth = counter_->getContentSize().width;
    if (hasSidePicture()) {
        icon_->setPosition(CCPoint2D(0.75f * size.width, 0.55f * size.height));
        // The counter's x lies half its own width left of the icon's: in a bubble 200 wide with a
        // number 40 wide it is 150 - 20 = 130.
        counter_->setPosition(CCPoint2D(0.75f * size.width - counterWidth / 2.0f, 0.2f * size.height));
    } else {
        icon_->setPosition(CCPoint2D(0.5f * size.width, 0.64f * size.height));
        counter_->setPosition(CCPoint2D(0.5f * size.width - counterWidth / 2.0f, 0.3f * size.height));
    }
    if (definition->kind == kWildcardKind) {
        wildcardMark_ = CCSprite::createFromFrameName("puzzle_ico_gui_028.png");
        if (wildcardMark_) {
            // The mark copies the icon's place and scale, so both must be set before this. Being
            // added after the icon, it is drawn over it.
            wildcardMark_->setPosition(icon_->getPosition());
            wildcardMark_->setScale(icon_->getScale());
        }
    }
    addChild(icon_);
    if (wildcardMark_)
        addChild(wildcardMark_);
    addChild(counter_);
    shownCount_ = count;
    counter_->setVisible(counterVisible_);
}

void NextPuzzlePopup::updateCount(int count)
{
    // While the counter is hidden the new number is dropped and shownCount_ stays old, so the same
    // count passed after showing it again still gets drawn.
    if (!counter_ || !counterVisible_ || count == shownCount_)
        return;
    counter_->value = count;
    counter_->refresh();
    // Two scale actions at once would fight over the bubble's scale. The new pulse starts from
    // whatever scale the stopped one left and ends at exactly 1.0.
    stopActionByTag(kPulseTag);
    CCAction* pulse = startAction(CCSequence::createFromPair(CCEaseSineIn::create(CCScaleTo::create(0.15f, 1.5f)),
                                                             CCEaseSineOut::create(CCScaleTo::create(0.15f, 1.0f))));
    pulse->setTag(kPulseTag);
    shownCount_ = count;
}

void NextPuzzlePopup::setCounterVisible(bool visible)
{
    counterVisible_ = visible;
    if (counter_)
        counter_->setVisible(visible);
}
