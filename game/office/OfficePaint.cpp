/*
 * Connects a shop paint with the current player profile, which holds both the paint on the walls
 * and the one pending. Equipping and the pending calls write to that profile, and isInUse()
 * compares this object with it by pointer. Nothing is stored there without a profile or when the
 * flag is false.
 */
#include "game/office/OfficePaint.h"

#include <cstdio>

#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/office/ShopItemCell.h"
#include "game/ui/DetSprite.h"

using namespace engine;

namespace {

PlayerProfile* currentProfile()
{
    return ProfileManager::getInstance()->getCurrentProfile();
}

} // namespace

CCNode* OfficePaint::createIcon()
{
    CCNode* node = CCNode::create();
    DetSprite* tin = DetSprite::createFromFrameName("shop_biala_farba.png");
    // Without a tin the bare node is returned, so the caller gets null just when the node itself
    // failed.
    if (!node || !tin)
        return node;
    const CCSize2D size = tin->getContentSize();
    node->setContentSize(size);
    node->setAnchorPoint(CCPoint2D(0.5f, 0.5f));
    tin->setColor(CCColorRGB8{red, green, blue});
    tin->setPosition(CCPoint2D(size.width / 2, size.height / 2));
    node->addChild(tin);
    return node;
}

bool OfficePaint::isInUse() const
{
    PlayerProfile* profile = currentProfile();
    return profile && profile->getWallsPaint() == this;
}

bool OfficePaint::equip(bool flag)
{
    PlayerProfile* profile = currentProfile();
    if (!flag || !profile)
        return true;
    // Unchecking comes before the profile changes, because afterwards getWallsPaint() would give
    // this paint.
    if (OfficePaint* current = profile->getWallsPaint())
        if (ShopItemCell* row = current->firstCell())
            row->uncheck(true);
    profile->setWallsPaint(this);
    return true;
}

void OfficePaint::setPending(bool flag)
{
    if (flag)
        if (PlayerProfile* profile = currentProfile())
            profile->setPendingPaint(this);
}

void OfficePaint::clearPending(bool flag)
{
    if (flag)
        if (PlayerProfile* profile = currentProfile())
            profile->setPendingPaint(nullptr);
}

void OfficePaint::completePending(bool flag)
{
    if (flag)
        if (PlayerProfile* profile = currentProfile())
            profile->setWallsPaint(this);
    clearPending(flag);
}

void OfficePaint::reset()
{
    setSeen(false);
    setOwned(false);
}

std::string OfficePaint::getColorText() const
{
    // The longest text, "255, 255, 255", takes 14 bytes with its terminator.
    char text[40];
    std::snprintf(text, sizeof(text), "%i, %i, %i", red, green, blue);
    return text;
}
