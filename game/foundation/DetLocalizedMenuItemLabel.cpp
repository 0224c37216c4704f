#include "game/foundation/DetLocalizedMenuItemLabel.h"

DetLocalizedMenuItemLabel* DetLocalizedMenuItemLabel::create(engine::CCNode* label, engine::CCObject* target,
                                                             engine::CCMenuCallback selector)
{
    auto* item = new DetLocalizedMenuItemLabel();
    if (!item->initWithLabel(label, target, selector)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}
