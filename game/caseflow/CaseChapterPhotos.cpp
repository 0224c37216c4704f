/*
 * Places every layer of a layout as a sprite under one inner node and sizes both nodes to the
 * union of the sprites' boxes. create() returns null only when initWithFile fails, which depends
 * on the base node and not on the layout being readable.
 */
#include "game/caseflow/CaseChapterPhotos.h"

#include <algorithm>

#include "engine/render/CCSprite.h"
#include "game/foundation/LayeredLayout.h"

using namespace engine;

CaseChapterPhotos* CaseChapterPhotos::create(const std::string& fileName)
{
    auto* photos = new CaseChapterPhotos();
    if (!photos->initWithFile(fileName)) {
        delete photos;
        return nullptr;
    }
    photos->autorelease();
    return photos;
}

bool CaseChapterPhotos::initWithFile(const std::string& fileName)
{
    if (!CCNode::init()) return false;
    inner = CCNode::create();
    addChild(inner);
    LayeredLayout layout;
    readLayeredLayout(layoutPathInFolder("Chapters_Covers", fileName), layout);
    // The bounds start inside out at plus and minus 2^31, so the first sprite's box replaces all
    // four.
    float minX = 2147483648.0f, minY = 2147483648.0f;
    float maxX = -2147483648.0f, maxY = -2147483648.0f;
    bool any = false;
    for (const LayoutLayer& layer : placedLayers(layout)) {
        CCSprite* sprite = addPlacedLayerSprite(inner, layer);
        if (!sprite) continue;
        CCRect2D box = sprite->getBoundingBox();
        minX = std::min(minX, box.getMinX());
        minY = std::min(minY, box.getMinY());
        maxX = std::max(maxX, box.getMaxX());
        maxY = std::max(maxY, box.getMaxY());
        any = true;
    }
    // Without a drawn layer the bounds never close: the collage has no size rather than a negative one.
    CCSize2D size = any ? CCSize2D(maxX - minX, maxY - minY) : CCSize2D();
    inner->setContentSize(size);
    setContentSize(size);
    // Only the extent counts: boxes from -150 to 250 give a width of 400 and put inner at x 200.
    inner->setPosition(CCPoint2D(size.width / 2.0f, size.height / 2.0f));
    setAnchorPoint(CCPoint2D(0.5f, 0.5f));
    return true;
}
