#include "game/office/Office.h"

#include "engine/core/CCDirector.h"
#include "engine/core/CCLayer.h"

using namespace engine;

Office* Office::create(int mode, Case* caseRecord, bool)
{
    auto* office = new Office(mode, caseRecord);
    return finishCreate(office, office->init());
}

bool Office::init()
{
    // The office's wall colour until its furniture is drawn.
    const CCSize2D win = CCDirector::instance()->getWinSize();
    setContentSize(win);
    if (CCLayerColor* wall = CCLayerColor::create(CCColorRGBA8{160, 72, 60, 255}, win.width, win.height))
        addChild(wall, -10);
    return true;
}
