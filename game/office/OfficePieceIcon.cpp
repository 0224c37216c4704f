/*
 * Fits an office picture into a square by shrinking it and moving its anchor, both worked out from
 * the drawn rectangle.
 */
#include "game/office/OfficePieceIcon.h"

#include <algorithm>

#include "engine/render/CCSprite.h"
#include "game/office/FurnitureItem.h"

using namespace engine;

void fitOfficePieceIcon(CCNode* icon, float side)
{
    if (!icon)
        return;
    const CCSize2D full = icon->getContentSize();
    auto* sprite = dynamic_cast<CCSprite*>(icon);
    const CCRect2D drawn = sprite ? FurnitureItem::visibleRect(sprite) : CCRect2D(CCPoint2D(0, 0), full);
    // With a side of 50, a drawn part of 100 by 40 gives min(0.5, 1.25, 1) = 0.5. Empty sizes are
    // skipped to avoid dividing by zero.
    if (drawn.size.width > 0 && drawn.size.height > 0)
        icon->setScale(std::min({side / drawn.size.width, side / drawn.size.height, 1.0f}));
    if (full.width > 0 && full.height > 0)
        icon->setAnchorPoint(CCPoint2D((drawn.origin.x + drawn.size.width / 2) / full.width,
                                       (drawn.origin.y + drawn.size.height / 2) / full.height));
}
