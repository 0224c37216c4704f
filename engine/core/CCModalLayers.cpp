#include "engine/core/CCModalLayers.h"

#include "engine/core/CCDirector.h"
#include "engine/core/CCNode.h"

namespace engine {

namespace {
// Marks our holder, so a notification node set by someone else is never taken for it.
constexpr int32_t kHolderTag = 0x6d6f6461;
} // namespace

CCNode* CCModalLayers::holder()
{
    if (!CCDirector::hasInstance())
        return nullptr;
    CCNode* node = CCDirector::instance()->getNotificationNode();
    return node && node->getTag() == kHolderTag ? node : nullptr;
}

void CCModalLayers::add(CCNode* layer, int32_t zOrder)
{
    if (!layer || layer->getParent())
        return;
    CCNode* node = holder();
    if (!node) {
        node = CCNode::create();
        node->setTag(kHolderTag);
        CCDirector::instance()->setNotificationNode(node);
        node->onEnter();
    }
    node->addChild(layer, zOrder);
}

void CCModalLayers::remove(CCNode* layer)
{
    CCNode* node = layer ? layer->getParent() : nullptr;
    if (!node || node != holder())
        return;
    // Kept alive to the end of a touch it may be handling.
    layer->retain();
    layer->removeFromParent(true);
    if (node->childCount() == 0) {
        node->onExit();
        CCDirector::instance()->setNotificationNode(nullptr);
    }
    layer->autorelease();
}

} // namespace engine
