/*
 * Allocates a menu item around the given label and callback, then passes it to finishCreate with
 * initWithLabel's result.
 */
#include "game/foundation/DetLocalizedMenuItemLabel.h"

DetLocalizedMenuItemLabel* DetLocalizedMenuItemLabel::create(engine::CCNode* label, engine::CCObject* target,
                                                             engine::CCMenuCallback selector)
{
    auto* item = new DetLocalizedMenuItemLabel();
    return engine::finishCreate(item, item->initWithLabel(label, target, selector));
}
