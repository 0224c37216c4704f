/*
 * The constructor fixes the anchoring; init then copies the director's window size once, so later
 * changes are not followed here.
 */
#include "engine/core/CCScene.h"

#include "engine/core/CCDirector.h"

namespace engine {

CCScene::CCScene()
{
    setPositionIgnoresAnchor(true);
    setAnchorPoint(CCPoint2D(0.5f, 0.5f));
}

CCScene* CCScene::create()
{
    CCScene* scene = new CCScene();
    return finishCreate(scene, scene->init());
}

bool CCScene::init()
{
    setContentSize(CCDirector::instance()->getWinSize());
    return true;
}

} // namespace engine
