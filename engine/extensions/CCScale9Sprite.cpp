/*
 * Draws one image as nine sprites cut from a single texture, all children of one batch node. The
 * init and create paths that have an image end in rebuildParts, which settles the source rectangle
 * and insets, cuts the sprites and resets the content size to the source size. Later size changes
 * only raise m_partsDirty; the next visit runs layoutParts before anything is drawn. Changing an
 * inset on a built sprite cuts all parts again, so pointers from part() do not survive it. Opacity
 * and colour are kept here as well as in the parts, because a rebuild has to hand them to the new
 * sprites.
 */
#include "engine/extensions/CCScale9Sprite.h"

#include "engine/core/CCArray.h"
#include "engine/core/CCLog.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCSpriteBatchNode.h"
#include "engine/render/CCSpriteFrame.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "engine/render/CCTexture2D.h"

namespace engine::extension {

using engine::CCRect2D;
using engine::CCSize2D;
using engine::CCSprite;
using engine::CCSpriteBatchNode;
using engine::CCSpriteFrame;

namespace {
// Capacity asked of the batch node: one slot for each cell of the three by three cut.
constexpr unsigned kPartCount = 9;

// A default rectangle stands for "not given": as a source it selects the whole texture, as insets
// it selects thirds.
bool isZeroRect(const CCRect2D& r) { return r.equals(CCRect2D()); }

// Shared by the create functions. The explicit template arguments at the call sites pick one
// overload of the init method, which the compiler could not choose by name alone.
template <class T, class... Args> T* createVia(bool (T::*initFn)(Args...), Args... args)
{
    T* sprite = new T();
    if ((sprite->*initFn)(args...)) {
        sprite->autorelease();
        return sprite;
    }
    // A failed init leaves an object nobody else holds, so it is deleted directly instead of going
    // through the autorelease pool.
    delete sprite;
    return nullptr;
}
} // namespace

CCScale9Sprite::~CCScale9Sprite()
{
    // The parts are held twice, by the batch node as children and by the slots here through their
    // construction reference. This gives back the second one; the line below returns the reference
    // rebuildParts took on the batch.
    releaseParts();
    CC_SAFE_RELEASE(m_batch);
}

CCScale9Sprite* CCScale9Sprite::create() { return createVia<CCScale9Sprite>(&CCScale9Sprite::init); }

CCScale9Sprite* CCScale9Sprite::createFromFile(const std::string& file)
{
    CCScale9Sprite* sprite =
        createVia<CCScale9Sprite, const std::string&>(&CCScale9Sprite::initFromFile, file);
    if (!sprite) engine::CCLog("Could not allocate CCScale9Sprite()");
    return sprite;
}

CCScale9Sprite* CCScale9Sprite::createFromFile(const std::string& file, const CCRect2D& rect, const CCRect2D& capInsets)
{
    CCScale9Sprite* sprite = createVia<CCScale9Sprite, const std::string&, const CCRect2D&, const CCRect2D&>(
        &CCScale9Sprite::initFromFile, file, rect, capInsets);
    if (!sprite) engine::CCLog("Could not allocate CCScale9Sprite()");
    return sprite;
}

CCScale9Sprite* CCScale9Sprite::createFromFrame(CCSpriteFrame* frame)
{
    return createVia<CCScale9Sprite, CCSpriteFrame*>(&CCScale9Sprite::initFromFrame, frame);
}

CCScale9Sprite* CCScale9Sprite::createFromFrame(CCSpriteFrame* frame, const CCRect2D& capInsets)
{
    return createVia<CCScale9Sprite, CCSpriteFrame*, const CCRect2D&>(&CCScale9Sprite::initFromFrame, frame, capInsets);
}

CCScale9Sprite* CCScale9Sprite::createFromFrameName(const std::string& name)
{
    return createVia<CCScale9Sprite, const std::string&>(&CCScale9Sprite::initFromFrameName, name);
}

// With no batch the init succeeds without cutting anything, which gives an empty node that can
// receive an image later through replaceFrame.
bool CCScale9Sprite::init() { return initFromBatch(nullptr, CCRect2D(), CCRect2D()); }

CCSize2D CCScale9Sprite::getSourceSize() const { return m_sourceSize; }
CCSize2D CCScale9Sprite::getPreferredSize() const { return m_preferredSize; }

void CCScale9Sprite::setPreferredSize(const CCSize2D& size)
{
    setContentSize(size);
    m_preferredSize = size;
}

CCRect2D CCScale9Sprite::getCapInsets() const { return m_capInsets; }

void CCScale9Sprite::setCapInsets(const CCRect2D& insets)
{
    if (!m_batch) {
        // Nothing to cut yet; the insets apply to the first image given.
        m_capInsets = insets;
        return;
    }
    // rebuildParts sets the content size back to the source size, so the current size is saved
    // first and put back afterwards. A 60 wide image stretched to 100 is still 100 wide after its
    // insets change.
    const CCSize2D size = m_contentSize;
    rebuildParts(m_batch, m_spriteRect, m_frameRotated, insets);
    setContentSize(size);
}

float CCScale9Sprite::getLeftInset() const { return m_leftInset; }
float CCScale9Sprite::getTopInset() const { return m_topInset; }
float CCScale9Sprite::getRightInset() const { return m_rightInset; }
float CCScale9Sprite::getBottomInset() const { return m_bottomInset; }

void CCScale9Sprite::setLeftInset(float inset)
{
    m_leftInset = inset;
    updateCapInsets();
}

void CCScale9Sprite::setTopInset(float inset)
{
    m_topInset = inset;
    updateCapInsets();
}

void CCScale9Sprite::setRightInset(float inset)
{
    m_rightInset = inset;
    updateCapInsets();
}

void CCScale9Sprite::setBottomInset(float inset)
{
    m_bottomInset = inset;
    updateCapInsets();
}

// Turns the four edge distances into the inset rectangle that setCapInsets expects: origin at the
// left and top inset, size equal to what remains in the middle. For a 60 by 30 image with left 10,
// right 15, top 5 and bottom 5 the result is (10, 5, 35, 20).
void CCScale9Sprite::updateCapInsets()
{
    CCRect2D insets;
    // With all four edges at zero the rectangle stays default, and the cut falls back to thirds.
    if (m_leftInset != 0.0f || m_topInset != 0.0f || m_rightInset != 0.0f || m_bottomInset != 0.0f) {
        // The cut works in the image's upright orientation for rotated frames too, so the edge
        // insets mean the same sides either way.
        const float w = m_spriteRect.size.width, h = m_spriteRect.size.height;
        insets = CCRect2D(m_leftInset, m_topInset, w - m_leftInset - m_rightInset, h - m_topInset - m_bottomInset);
    }
    setCapInsets(insets);
}

bool CCScale9Sprite::initFromBatch(CCSpriteBatchNode* batch, const CCRect2D& rect, bool rotated,
                                   const CCRect2D& capInsets)
{
    // The anchor moves to the middle only when there is an image; the empty init leaves it as it
    // was.
    if (batch) {
        rebuildParts(batch, rect, rotated, capInsets);
        setAnchorPoint(engine::CCPoint2D(0.5f, 0.5f));
    }
    m_partsDirty = true;
    return true;
}

bool CCScale9Sprite::initFromBatch(CCSpriteBatchNode* batch, const CCRect2D& rect, const CCRect2D& capInsets)
{
    return initFromBatch(batch, rect, false, capInsets);
}

bool CCScale9Sprite::initFromFile(const std::string& file, const CCRect2D& rect, const CCRect2D& capInsets)
{
    CCSpriteBatchNode* batch = CCSpriteBatchNode::createFromFile(file, kPartCount);
    if (!batch) return false;
    return initFromBatch(batch, rect, capInsets);
}

bool CCScale9Sprite::initFromFile(const std::string& file, const CCRect2D& rect)
{
    return initFromFile(file, rect, CCRect2D());
}

bool CCScale9Sprite::initFromFile(const CCRect2D& capInsets, const std::string& file)
{
    return initFromFile(file, CCRect2D(), capInsets);
}

bool CCScale9Sprite::initFromFile(const std::string& file) { return initFromFile(file, CCRect2D(), CCRect2D()); }

bool CCScale9Sprite::initFromFrame(CCSpriteFrame* frame, const CCRect2D& capInsets)
{
    // A frame without a texture is refused here because the batch node is created from that
    // texture. The false result makes createVia return null.
    if (!frame || !frame->getTexture()) return false;
    CCSpriteBatchNode* batch = CCSpriteBatchNode::createFromTexture(frame->getTexture(), kPartCount);
    if (!batch) return false;
    return initFromBatch(batch, frame->getRect(), frame->isRotated(), capInsets);
}

bool CCScale9Sprite::initFromFrame(CCSpriteFrame* frame) { return initFromFrame(frame, CCRect2D()); }

bool CCScale9Sprite::initFromFrameName(const std::string& name, const CCRect2D& capInsets)
{
    CCSpriteFrame* frame = engine::CCSpriteFrameCache::instance()->getFrame(name);
    if (!frame) return false;
    return initFromFrame(frame, capInsets);
}

bool CCScale9Sprite::initFromFrameName(const std::string& name) { return initFromFrameName(name, CCRect2D()); }

void CCScale9Sprite::releaseParts()
{
    // Nulls the slots too: a part that cannot be created in the next rebuild then stays null,
    // which is what layoutParts tests for.
    for (CCSprite** p : {&m_topLeft, &m_top, &m_topRight, &m_left, &m_centre, &m_right, &m_bottomLeft, &m_bottom,
                         &m_bottomRight})
        CC_SAFE_RELEASE_NULL(*p);
}

// Order matters throughout: hold the incoming batch, drop the old children and slot references,
// swap the batch, work out the rectangles, cut, then attach. The parts get their final scale and
// position only in layoutParts.
bool CCScale9Sprite::rebuildParts(CCSpriteBatchNode* batch, const CCRect2D& requestedRect, bool rotated,
                                  const CCRect2D& capInsets)
{
    ENGINE_CHECK_RET(batch != nullptr, false, "nine-slice sprite needs a batch node to cut its image from");
    const uint8_t opacity = m_opacity;
    const engine::CCColorRGB8 color = m_color;
    // The batch node may be the current one: hold it while the children go.
    batch->retain();
    removeAllChildren(true);
    releaseParts();
    CC_SAFE_RELEASE(m_batch);
    m_batch = batch;
    m_batch->retain();
    // When only the insets change, the batch is the same one and still holds the previous sprites.
    // Without this they would be drawn together with the new ones.
    m_batch->removeAllChildren(true);
    m_capInsets = capInsets;

    CCRect2D rect = requestedRect;
    engine::CCTexture2D* texture = m_batch->getTexture();
    if (isZeroRect(rect) && texture) rect = CCRect2D(engine::CCPoint2D(), texture->sizeInPoints());

    m_spriteRect = rect;
    m_frameRotated = rotated;
    m_sourceSize = rect.size;
    m_preferredSize = rect.size;
    const float w = rect.size.width, h = rect.size.height;
    // Thirds of a 60 by 30 image give (20, 10, 20, 10), so each of the nine parts is 20 by 10.
    // m_capInsets keeps the rectangle as given, m_effectiveInsets the one used for the cut.
    m_effectiveInsets = isZeroRect(capInsets) ? CCRect2D(w / 3, h / 3, w / 3, h / 3) : capInsets;

    const float l = m_effectiveInsets.origin.x, t = m_effectiveInsets.origin.y;
    const float cw = m_effectiveInsets.size.width, ch = m_effectiveInsets.size.height;
    // The right column and bottom row take whatever the left and centre leave: for width 60, left
    // 20 and centre 20, rw is 20. The insets must fit inside the source rectangle or these turn
    // negative.
    const float rw = w - (l + cw), bh = h - (t + ch);
    struct Part {
        CCSprite** slot;
        CCRect2D r;  // relative to the rect's origin, upright, y down
        int32_t z, tag;
    };
    // Corners have the highest z, then edges, then the centre, so where neighbours touch the
    // unstretched parts lie on top.
    const Part parts[] = {
        {&m_centre, {l, t, cw, ch}, 0, kTagCentre},
        {&m_top, {l, 0, cw, t}, 1, kTagTop},
        {&m_left, {0, t, l, ch}, 1, kTagLeft},
        {&m_right, {l + cw, t, rw, ch}, 1, kTagRight},
        {&m_bottom, {l, t + ch, cw, bh}, 1, kTagBottom},
        {&m_topRight, {l + cw, 0, rw, t}, 2, kTagTopRight},
        {&m_topLeft, {0, 0, l, t}, 2, kTagTopLeft},
        {&m_bottomRight, {l + cw, t + ch, rw, bh}, 2, kTagBottomRight},
        {&m_bottomLeft, {0, t + ch, l, bh}, 2, kTagBottomLeft},
    };
    for (const Part& p : parts) {
        CCRect2D inTexture;
        if (rotated) {
            // A rotated frame lies turned a quarter in the texture: the upright image's x axis runs
            // down the texture and its bottom edge is at the rect's left.
            inTexture = CCRect2D(rect.origin.x + h - p.r.origin.y - p.r.size.height, rect.origin.y + p.r.origin.x,
                                 p.r.size.width, p.r.size.height);
        } else {
            inTexture = CCRect2D(rect.origin.x + p.r.origin.x, rect.origin.y + p.r.origin.y, p.r.size.width,
                                 p.r.size.height);
        }
        CCSprite* sprite = new CCSprite();
        if (!sprite->initFromTexture(texture, inTexture, rotated)) {
            delete sprite;
            continue;
        }
        *p.slot = sprite;  // keeps the construction reference
        m_batch->addChild(sprite, p.z, p.tag);
    }
    // Also raises m_partsDirty, so the new sprites are placed at the next visit.
    setContentSize(m_sourceSize);
    addChild(m_batch);

    // Fresh sprites know nothing of the opacity and colour set on this node, so a rebuild passes
    // the saved values on.
    if (m_partsBuilt) {
        setOpacity(opacity);
        setColor(color);
    }
    m_partsBuilt = true;
    batch->release();
    return true;
}

void CCScale9Sprite::replaceFrame(CCSpriteFrame* frame)
{
    ENGINE_CHECK(frame && frame->getTexture(), "nine-slice sprite was given no frame to show");
    CCSpriteBatchNode* batch = CCSpriteBatchNode::createFromTexture(frame->getTexture(), kPartCount);
    // Leaves the present image untouched when no batch can be made.
    if (!batch) return;
    rebuildParts(batch, frame->getRect(), frame->isRotated(), CCRect2D());
    // Written to the fields directly, since each setter would cut the parts once more.
    m_leftInset = m_topInset = m_rightInset = m_bottomInset = 0.0f;
}

void CCScale9Sprite::layoutParts()
{
    // The corners and the centre supply the measurements below, so nothing is laid out without
    // them. Edges may be missing and are tested one by one.
    if (!m_topLeft || !m_topRight || !m_bottomRight || !m_bottomLeft || !m_centre) return;
    const CCSize2D size = m_contentSize;
    const CCSize2D centre = m_centre->getContentSize();
    // A part without width or height cannot stretch: leave its scale alone instead of
    // dividing by zero.
    const float sx = centre.width != 0.0f
                         ? (size.width - m_topLeft->getContentSize().width - m_topRight->getContentSize().width) /
                               centre.width
                         : 1.0f;
    const float sy = centre.height != 0.0f ? (size.height - m_topLeft->getContentSize().height -
                                              m_bottomRight->getContentSize().height) /
                                                 centre.height
                                           : 1.0f;
    m_centre->setScaleX(sx);
    m_centre->setScaleY(sy);
    // Positions below are bottom left corners, with y pointing up, unlike the y down rectangles
    // used for the cut.
    for (CCSprite* p : {m_topLeft, m_top, m_topRight, m_left, m_centre, m_right, m_bottomLeft, m_bottom, m_bottomRight})
        if (p) p->setAnchorPoint(engine::CCPoint2D(0, 0));

    const float bw = m_bottomLeft->getContentSize().width, bh = m_bottomLeft->getContentSize().height;
    const float cw = centre.width * sx, ch = centre.height * sy;
    m_bottomLeft->setPosition(engine::CCPoint2D(0, 0));
    m_bottomRight->setPosition(engine::CCPoint2D(cw + bw, 0));
    m_topLeft->setPosition(engine::CCPoint2D(0, ch + bh));
    m_topRight->setPosition(engine::CCPoint2D(cw + bw, ch + bh));
    if (m_left) {
        // Side edges stretch only vertically and the top and bottom edges only horizontally, which
        // keeps the border's thickness.
        m_left->setPosition(engine::CCPoint2D(0, bh));
        m_left->setScaleY(sy);
    }
    if (m_right) {
        m_right->setPosition(engine::CCPoint2D(cw + bw, bh));
        m_right->setScaleY(sy);
    }
    if (m_bottom) {
        m_bottom->setPosition(engine::CCPoint2D(bw, 0));
        m_bottom->setScaleX(sx);
    }
    if (m_top) {
        m_top->setPosition(engine::CCPoint2D(bw, ch + bh));
        m_top->setScaleX(sx);
    }
    m_centre->setPosition(engine::CCPoint2D(bw, bh));
}

void CCScale9Sprite::setContentSize(const CCSize2D& size)
{
    CCNodeRGBA::setContentSize(size);
    // Layout waits for the next visit, so several size changes in one frame cost one layout.
    m_partsDirty = true;
}

void CCScale9Sprite::visit()
{
    // Must come before the base visit, which draws the children with the scale and position they
    // have by then.
    if (m_partsDirty) {
        layoutParts();
        m_partsDirty = false;
    }
    CCNodeRGBA::visit();
}

namespace {
template <class Fn> void forEachColouredPart(CCSpriteBatchNode* batch, Fn fn)
{
    if (!batch || !batch->getChildren()) return;
    // Children without the colour interface are skipped by the cast.
    for (engine::CCObject* o : *batch->getChildren())
        if (auto* rgba = dynamic_cast<engine::CCRGBAProtocol*>(o)) fn(rgba);
}
} // namespace

void CCScale9Sprite::setOpacity(uint8_t opacity)
{
    // Kept in this class because rebuildParts reads it back after the old sprites are gone.
    m_opacity = opacity;
    CCNodeRGBA::setOpacity(opacity);
    forEachColouredPart(m_batch, [&](engine::CCRGBAProtocol* p) { p->setOpacity(opacity); });
}

void CCScale9Sprite::setColor(const engine::CCColorRGB8& color)
{
    m_color = color;
    CCNodeRGBA::setColor(color);
    forEachColouredPart(m_batch, [&](engine::CCRGBAProtocol* p) { p->setColor(color); });
}

void CCScale9Sprite::setOpacityModifiesRGB(bool modifies)
{
    m_opacityModifiesRGB = modifies;
    forEachColouredPart(m_batch, [&](engine::CCRGBAProtocol* p) { p->setOpacityModifiesRGB(modifies); });
}

bool CCScale9Sprite::opacityModifiesRGB() const { return m_opacityModifiesRGB; }

CCSprite* CCScale9Sprite::part(PartTag tag) const
{
    // Null before an image is set, or for a part whose sprite could not be created.
    switch (tag) {
    case kTagCentre: return m_centre;
    case kTagTop: return m_top;
    case kTagLeft: return m_left;
    case kTagRight: return m_right;
    case kTagBottom: return m_bottom;
    case kTagTopRight: return m_topRight;
    case kTagTopLeft: return m_topLeft;
    case kTagBottomRight: return m_bottomRight;
    case kTagBottomLeft: return m_bottomLeft;
    }
    return nullptr;
}

} // namespace engine::extension
