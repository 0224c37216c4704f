// A menu item over a label, as a localised node; its relocalize does nothing (subclasses override it).
// Its label, when localised, is relocalised by the walk as one of its children.
#pragma once
#include "engine/core/CCMenuItem.h"
#include "game/foundation/DetLocalizedObject.h"

class DetLocalizedMenuItemLabel : public engine::CCMenuItemLabel, public DetLocalizedObject {
public:
    // Null when the item cannot initialise (a label without colour, for one).
    static DetLocalizedMenuItemLabel* create(engine::CCNode* label, engine::CCObject* target,
                                             engine::CCMenuCallback selector);
    void relocalize() override {}
};
