/*
 * Supplies the icon and button caption for an offer in the shop. The caption follows from the
 * offer's kind and from whether its price is known and it is still available.
 */
#include "game/shop/InAppPurchaseObject.h"

#include <string>

#include "engine/render/CCLabelTTF.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/FontNames.h"
#include "game/ui/DetSprite.h"

using namespace engine;

namespace {

const CCColorRGB8 kBrown{83, 61, 30};
constexpr float kCaptionSize = 29;

CCNode* keyCaption(const char* key)
{
    DetLocalizedLabelTTF* label = DetLocalizedLabelTTF::createCentered(key, getRegularFontName(), kCaptionSize);
    if (label)
        label->setColor(kBrown);
    return label;
}

CCNode* textCaption(const std::string& text)
{
    CCLabelTTF* label = CCLabelTTF::create(text.c_str(), getRegularFontName(), kCaptionSize);
    if (label)
        label->setColor(kBrown);
    return label;
}

} // namespace

CCNode* InAppPurchaseObject::createIcon()
{
    return DetSprite::createFromFrameName(iconFrame);
}

// The coin pack kinds are not consecutive (13, between packs 4 and 5, is restore), hence a table
// and not arithmetic. isCoinPack relies on 0 for the rest.
int InAppPurchaseObject::coinPackNumber() const
{
    switch (kind) {
    case 6: return 1;
    case 7: return 2;
    case 8: return 3;
    case 12: return 4;
    case 14: return 5;
    case 15: return 6;
    default: return 0;
    }
}

CCNode* InAppPurchaseObject::createCaption()
{
    // The order of the tests matters: an unknown price hides every other caption, and coin packs
    // and restore are settled before the bought test, so neither can read as bought.
    if (!priceKnown)
        return keyCaption("L_LOADING");
    if (kind == 0)
        return keyCaption(available ? "FB_LIKE" : "FB_LIKED");
    if (isCoinPack()) {
        CCNode* node = CCNode::create();
        CCLabelTTF* label = CCLabelTTF::create((std::to_string(static_cast<int>(cost)) + " ").c_str(),
                                               getRegularFontName(), kCaptionSize);
        DetSprite* icon = DetSprite::createFromFrameName("candy_ico_medium.png");
        if (!node || !label || !icon)
            return node;
        label->setColor(kBrown);
        const float width = label->getContentSize().width + icon->getContentSize().width;
        label->setAnchorPoint(CCPoint2D(0, 0.5f));
        // Centres text and candy as a pair on the node's origin: widths 40 and 30 make 70, so the
        // text starts at -35 and the candy ends at 35.
        label->setPosition(CCPoint2D(-width / 2, 0));
        icon->setAnchorPoint(CCPoint2D(1, 0.5f));
        icon->setPosition(CCPoint2D(width / 2, 0));
        node->addChild(label);
        node->addChild(icon);
        return node;
    }
    if (kind == 13)
        return keyCaption("RESTORE_BUTTON");
    if (!available)
        return keyCaption("BUTTON_BOUGHT");
    return textCaption(priceText);
}
