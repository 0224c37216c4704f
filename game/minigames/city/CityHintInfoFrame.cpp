/*
 * Lays out a bubble from a title, a hint description and a stretched black frame. Creation makes
 * the no-icon line once and then runs showContent, which setHint runs again for each redraw. The
 * steps there depend on each other: the description's height places the title, both give the
 * content size, and buildFrame stretches its pieces to that size. setNoIconMode only switches
 * visibility, so the bubble keeps its size.
 */
#include "game/minigames/city/CityHintInfoFrame.h"

#include <algorithm>
#include <tuple>

#include "engine/render/CCSprite.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/FontNames.h"
#include "game/minigames/city/Hint.h"
#include "game/minigames/city/HintDescriptionNode.h"
#include "game/ui/DetSprite.h"

using namespace engine;

namespace {

constexpr float kFontSize = 20.0f;
const CCColorRGB8 kWhite{255, 255, 255};
const CCColorRGB8 kBlack{0, 0, 0};

// The anchor at the bottom left makes every position given to these labels their lower left
// corner. The result can be null, which callers test for.
DetLocalizedLabelTTF* whiteLabel(const std::string& text)
{
    DetLocalizedLabelTTF* label = DetLocalizedLabelTTF::create(text.c_str(), getRegularFontName(), CCSize2D(),
                                                               CCLabelTTF::kAlignLeft, CCLabelTTF::kAlignTop, kFontSize);
    if (label) {
        label->setColor(kWhite);
        label->setAnchorPoint(CCPoint2D(0, 0));
    }
    return label;
}

} // namespace

CityHintInfoFrame* CityHintInfoFrame::create(const std::string& title, Hint* hint, Case* caseRecord)
{
    auto* frame = new CityHintInfoFrame(hint, caseRecord);
    return finishCreate(frame, frame->initFrame(title));
}

bool CityHintInfoFrame::initFrame(const std::string& title)
{
    if (!init())
        return false;
    // Made before showContent, which measures this label even while it is hidden.
    noIconLabel_ = whiteLabel("HINT_NOICON");
    if (noIconLabel_) {
        noIconLabel_->setPosition(CCPoint2D(20, 15));
        noIconLabel_->setVisible(false);
        addChild(noIconLabel_, 2);
    }
    showContent(title);
    return true;
}

void CityHintInfoFrame::showContent(const std::string& title)
{
    if (description_)
        description_->removeFromParent(true);
    // Without a hint there is no description and both measures stay 0, so the title drops to the
    // bottom of the bubble.
    description_ = hint_ ? HintDescriptionNode::create(hint_, case_, -1, nullptr, 0) : nullptr;
    float descriptionHeight = 0.0f, descriptionWidth = 0.0f;
    if (description_) {
        if (description_->getLabel())
            description_->getLabel()->setColor(kWhite);
        description_->setAnchorPoint(CCPoint2D(0, 0));
        description_->setPosition(CCPoint2D(20, 0));
        addChild(description_, 2);
        // The node's own height comes first and is raised below to the top edge of the label if
        // that is higher. A label at y 40 with anchor 0.5 and height 30 ends at 40 + 0.5 * 30 =
        // 55, so a node 50 high counts as 55.
        descriptionHeight = description_->getContentSize().height;
        descriptionWidth = description_->getContentSize().width;
        // A condition hint's line is centred higher than the node's height says: the title goes above it.
        if (DetLocalizedLabelTTF* label = description_->getLabel())
            descriptionHeight = std::max(descriptionHeight, label->getPositionY() + (1 - label->getAnchorPoint().y) *
                                                                                         label->getContentSize().height);
        // Records the state that was drawn, which setHint compares to see whether the same hint
        // needs a redraw.
        shownUsable_ = hint_->isUsable();
    }
    // setHint passes title_ itself, so on that path the existing label is kept and only moved.
    if (!titleLabel_ || title != title_) {
        if (titleLabel_)
            titleLabel_->removeFromParent(true);
        titleLabel_ = whiteLabel(title);
        title_ = title;
        if (titleLabel_)
            addChild(titleLabel_, 2);
    }
    if (titleLabel_) {
        titleLabel_->setPosition(CCPoint2D(20, descriptionHeight));
        titleLabel_->setVisible(!hint_ || hint_->kind != HintKindCount);
    }
    const CCSize2D noIcon = noIconLabel_ ? noIconLabel_->getContentSize() : CCSize2D();
    // The 40 is the left offset of 20 plus the same on the right. The height of the no-icon line,
    // set in the title's font size, leaves room for the title above the description. A 200 x 25
    // line and a 260 x 55 description give 300 x 80.
    setContentSize(CCSize2D(std::max(noIcon.width, descriptionWidth) + 40, noIcon.height + descriptionHeight));
    buildFrame();
}

void CityHintInfoFrame::buildFrame()
{
    // The old pieces were scaled for the previous size, so the whole frame is replaced.
    if (frame_)
        frame_->removeFromParent(true);
    frame_ = CCNode::create();
    if (!frame_)
        return;
    // Order 0 keeps the frame behind the labels and the description, which are added at 2.
    addChild(frame_, 0);
    const CCSize2D size = getContentSize();
    auto piece = [this](const char* name, const CCPoint2D& anchor, const CCPoint2D& at) {
        CCSprite* sprite = DetSprite::createFromFrameName(name);
        sprite->setColor(kBlack);
        sprite->setAnchorPoint(anchor);
        sprite->setPosition(at);
        frame_->addChild(sprite);
        return sprite;
    };
    CCSprite* corner = piece("game_flow_bubble_07.png", CCPoint2D(0, 0), CCPoint2D(0, 0));
    const CCSize2D c = corner->getContentSize();
    piece("game_flow_bubble_09.png", CCPoint2D(1, 0), CCPoint2D(size.width, 0));
    CCSprite* bottom = piece("game_flow_bubble_08.png", CCPoint2D(0, 0), CCPoint2D(c.width, 0));
    // Takes the right corner to be as wide as the left one: a width of 300 with corners of 20
    // leaves 260. The floor of 0 prevents a negative scale, which would mirror the piece.
    const float middleWidth = std::max(0.0f, size.width - 2 * c.width);
    if (bottom->getContentSize().width > 0)
        bottom->setScaleX(middleWidth / bottom->getContentSize().width);
    // Only one corner height is taken off because there is no top row: the sides and the centre
    // run up to the upper edge.
    const float sideHeight = std::max(0.0f, size.height - c.height);
    for (const auto& [name, anchor, x] : {std::make_tuple("game_flow_bubble_04.png", CCPoint2D(0, 0), 0.0f),
                                          std::make_tuple("game_flow_bubble_06.png", CCPoint2D(1, 0), size.width)}) {
        CCSprite* side = piece(name, anchor, CCPoint2D(x, c.height));
        if (side->getContentSize().height > 0)
            side->setScaleY(sideHeight / side->getContentSize().height);
    }
    CCSprite* centre = piece("game_flow_bubble_05.png", CCPoint2D(0, 0), CCPoint2D(c.width, c.height));
    if (centre->getContentSize().width > 0 && centre->getContentSize().height > 0) {
        centre->setScaleX(middleWidth / centre->getContentSize().width);
        centre->setScaleY(sideHeight / centre->getContentSize().height);
    }
}

void CityHintInfoFrame::setHint(Hint* hint)
{
    // The same hint is drawn again once bought: it said "buy" before.
    if (hint == hint_ && (!hint || hint->isUsable() == shownUsable_))
        return;
    // Must be stored first, since showContent reads the hint from the field.
    hint_ = hint;
    showContent(title_);
}

void CityHintInfoFrame::setNoIconMode(bool on)
{
    if (noIconLabel_)
        noIconLabel_->setVisible(on);
    // Switching the mode off does not simply show the title; it stays hidden for a count hint, by
    // the same rule as in showContent.
    if (titleLabel_)
        titleLabel_->setVisible(!on && (!hint_ || hint_->kind != HintKindCount));
    if (description_)
        description_->setVisible(!on);
}
