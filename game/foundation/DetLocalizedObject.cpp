#include "game/foundation/DetLocalizedObject.h"

#include "engine/core/CCArray.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCScene.h"

void relocalizeNodeTree(engine::CCNode* node)
{
    if (!node)
        return;
    // A relocalize may detach the node from its parent; keep it alive until its subtree is done.
    node->retain();
    if (auto* localized = dynamic_cast<DetLocalizedObject*>(node))
        localized->relocalize();
    for (uint32_t i = 0;; ++i) {
        engine::CCArray* children = node->getChildren();
        if (!children || i >= children->count())
            break;
        relocalizeNodeTree(static_cast<engine::CCNode*>(children->objectAtIndex(i)));
    }
    node->release();
}

void relocalizeRunningScene()
{
    if (!engine::CCDirector::hasInstance())
        return;
    relocalizeNodeTree(engine::CCDirector::instance()->getRunningScene());
}

DetLocalizedNode* DetLocalizedNode::create()
{
    auto* node = new DetLocalizedNode();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

DetLocalizedNodeRGBA* DetLocalizedNodeRGBA::create()
{
    auto* node = new DetLocalizedNodeRGBA();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}
