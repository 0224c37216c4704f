/*
 * Builds a small tag with a background and a centred text, and keeps the number behind that text.
 * Setting a value stores it and rewrites the text together, so the two stay in step.
 */
#include "game/minigames/rooms/CostPopup.h"

#include <cstdio>

#include "engine/render/CCLabelTTF.h"
#include "engine/render/CCSprite.h"
#include "game/foundation/FontNames.h"
#include "game/ui/RVKLabelTTF.h"

using namespace engine;

// Pads below 10: 7 gives "00:07", 10 gives "00:10".
std::string costText(int seconds)
{
    char text[24];
    std::snprintf(text, sizeof text, seconds < 10 ? "00:0%i" : "00:%i", seconds);
    return text;
}

CostPopup* CostPopup::create(int kind)
{
    auto* popup = new CostPopup();
    if (popup->initWithKind(kind)) {
        popup->autorelease();
        return popup;
    }
    popup->release();
    return nullptr;
}

// Any kind other than 0 gets the second background. Failure here makes create return null, which
// is why the setters use the label without checking it.
bool CostPopup::initWithKind(int kind)
{
    if (!CCNode::init())
        return false;
    CCSprite* background =
        CCSprite::createFromFrameName(kind == 0 ? "searching_screen_bg_time_01.png" : "searching_screen_bg_time_02.png");
    background->setAnchorPoint(CCPoint2D(0, 0));
    addChild(background, 1);
    const CCSize2D size = background->getContentSize();
    setContentSize(size);
    setAnchorPoint(CCPoint2D(0.5f, 0.5f));
    label_ = RVKLabelTTF::createCentered("", getRegularFontName(), 18.0f);
    if (!label_)
        return false;
    label_->setColor(CCColorRGB8(73, 71, 71));
    label_->setPosition(CCPoint2D(size.width / 2, size.height / 2));
    addChild(label_, 2);
    // Needs the label, so it comes after the label's creation.
    setValue(0);
    return true;
}

void CostPopup::setValue(int seconds)
{
    value_ = seconds;
    label_->setString(costText(seconds).c_str());
}

void CostPopup::setLabelColour(const CCColorRGB8& colour)
{
    label_->setColor(colour);
}

std::string CostPopup::getText() const
{
    return label_->getString();
}
