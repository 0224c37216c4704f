#include "game/foundation/DetLocalizedObject.h"

#include "engine/core/CCArray.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCScene.h"

#include <unordered_set>

void relocalizeNodeTree(engine::CCNode* node)
{
    if (!node)
        return;
    // A relocalize may detach the node from its parent; keep it alive until its subtree is done.
    node->retain();
    if (auto* localized = dynamic_cast<DetLocalizedObject*>(node))
        localized->relocalize();
    // The children are looked at afresh after every visit: the next one is the first in child order not yet
    // visited, so a child removed during the walk never shifts a sibling past it, and added children are seen.
    std::unordered_set<engine::CCNode*> visited;
    while (true) {
        engine::CCArray* children = node->getChildren();
        engine::CCNode* next = nullptr;
        for (uint32_t i = 0; children && i < children->count(); ++i) {
            auto* child = static_cast<engine::CCNode*>(children->objectAtIndex(i));
            if (!visited.count(child)) {
                next = child;
                break;
            }
        }
        if (!next)
            break;
        visited.insert(next);
        relocalizeNodeTree(next);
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
    return engine::finishCreate(node, node->init());
}

DetLocalizedNodeRGBA* DetLocalizedNodeRGBA::create()
{
    auto* node = new DetLocalizedNodeRGBA();
    return engine::finishCreate(node, node->init());
}

DetLocalizedLayer* DetLocalizedLayer::create()
{
    auto* layer = new DetLocalizedLayer();
    return engine::finishCreate(layer, layer->init());
}
