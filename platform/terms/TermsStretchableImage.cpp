/*
 * Draws one texture at any size, either whole or cut into a grid of three rows by three columns.
 * Creation makes the sprites once, all from the same texture; layout then gives them their texture
 * parts, places and scales, and runs again on every change of size. The arithmetic sits in spans,
 * which splits one axis at a time, so columns and rows follow the same rules.
 */
#include "platform/terms/TermsStretchableImage.h"

#include "engine/render/CCSprite.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureCache.h"

#include <algorithm>

namespace terms {

using namespace engine;

namespace {

// Source and drawn spans of one axis: the two caps and the middle.
struct Spans {
    float source[3];
    float drawn[3];
};

// Splits one axis into start cap, middle and end cap, in the picture and as drawn. A source of 40
// with caps of 10 drawn at 100 gives source 10, 20, 10 and drawn 10, 80, 10.
Spans spans(float sourceLength, float startCap, float endCap, float drawnLength)
{
    // Caps never exceed the picture.
    if (startCap + endCap > sourceLength) {
        const float k = sourceLength / (startCap + endCap);
        startCap *= k;
        endCap *= k;
    }
    Spans s{{startCap, sourceLength - startCap - endCap, endCap}, {startCap, 0, endCap}};
    if (startCap + endCap > drawnLength) {
        // Too short for both caps: they share the length in proportion and the middle stays 0.
        // Caps of 10 and 10 drawn at 15 become 7.5 each.
        const float k = startCap + endCap > 0 ? drawnLength / (startCap + endCap) : 0;
        s.drawn[0] = startCap * k;
        s.drawn[2] = endCap * k;
    } else {
        s.drawn[1] = drawnLength - startCap - endCap;
    }
    return s;
}

} // namespace

TermsStretchableImage* TermsStretchableImage::create(const TermsImage& image, const CCSize2D& size)
{
    auto* node = new TermsStretchableImage();
    if (!node->initWithImage(image, size)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool TermsStretchableImage::initWithImage(const TermsImage& image, const CCSize2D& size)
{
    if (!CCNodeRGBA::init())
        return false;
    CCTexture2D* texture = CCTextureCache::instance()->loadTexture(image.file);
    if (!texture)
        return false;
    m_image = image;
    m_source = texture->sizeInPoints();
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    const int count = image.stretchable ? 9 : 1;
    for (int i = 0; i < count; ++i) {
        CCSprite* slice = CCSprite::createFromTexture(texture);
        if (!slice)
            return false;
        // With the anchor in the corner, the positions set by layout are the slices' lower left
        // corners.
        slice->setAnchorPoint(CCPoint2D(0, 0));
        addChild(slice);
        m_slices.push_back(slice);
    }
    // The base version only stores the size; the override would lay out here as well, since the
    // slices already exist.
    CCNodeRGBA::setContentSize(size);
    layout();
    return true;
}

void TermsStretchableImage::setContentSize(const CCSize2D& size)
{
    CCNodeRGBA::setContentSize(size);
    // Without slices the size is only stored, because layout indexes m_slices unchecked.
    if (!m_slices.empty())
        layout();
}

void TermsStretchableImage::layout()
{
    const CCSize2D size = getContentSize();
    if (!m_image.stretchable) {
        CCSprite* whole = m_slices[0];
        whole->setPosition(CCPoint2D(0, 0));
        // A picture 64 wide drawn at 96 gets a scale of 1.5; a source without width gets 0 instead
        // of a division by zero.
        whole->setScaleX(m_source.width > 0 ? size.width / m_source.width : 0);
        whole->setScaleY(m_source.height > 0 ? size.height / m_source.height : 0);
        return;
    }
    const Spans x = spans(m_source.width, m_image.left, m_image.right, size.width);
    // Texture rows run from the top; drawn rows from the bottom.
    const Spans y = spans(m_source.height, m_image.top, m_image.bottom, size.height);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            CCSprite* slice = m_slices[static_cast<size_t>(row * 3 + col)];
            float sx = 0, dx = 0;
            for (int i = 0; i < col; ++i) {
                sx += x.source[i];
                dx += x.drawn[i];
            }
            float sy = 0, dy = 0;
            for (int i = 0; i < row; ++i)
                sy += y.source[i];
            // Drawn height is summed over the rows below this one. With drawn rows of 10, 30 and
            // 10, row 0 starts at 40, row 1 at 10 and row 2 at 0.
            for (int i = row + 1; i < 3; ++i)
                dy += y.drawn[i];
            const float sw = x.source[col], sh = y.source[row];
            const float dw = x.drawn[col], dh = y.drawn[row];
            const bool empty = sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0;
            // Set on every pass, so a slice hidden at a small size returns when the node grows.
            // Skipping empty slices also keeps the scales below from dividing by zero.
            slice->setVisible(!empty);
            if (empty)
                continue;
            slice->setTextureRect(CCRect2D(sx, sy, sw, sh));
            slice->setPosition(CCPoint2D(dx, dy));
            slice->setScaleX(dw / sw);
            slice->setScaleY(dh / sh);
        }
    }
}

std::vector<CCRect2D> TermsStretchableImage::sliceBoxes() const
{
    std::vector<CCRect2D> boxes;
    for (CCSprite* slice : m_slices)
        if (slice->isVisible())
            boxes.push_back(slice->getBoundingBox());
    // Slices of one row get their height offset from the same sums, so comparing y exactly keeps a
    // row together.
    std::sort(boxes.begin(), boxes.end(), [](const CCRect2D& a, const CCRect2D& b) {
        return a.origin.y != b.origin.y ? a.origin.y < b.origin.y : a.origin.x < b.origin.x;
    });
    return boxes;
}

} // namespace terms
