// A picture of the terms look drawn at any size: a stretchable one as nine slices (the corners keep their
// size, the edges stretch along one axis, the middle along both), a plain one scaled whole. Caps wider than
// the drawn size shrink in proportion, so nothing overlaps.
#pragma once
#include "engine/core/CCNodeRGBA.h"
#include "platform/terms/TermsUIConfig.h"

#include <vector>

namespace engine {
class CCSprite;
}

namespace terms {

class TermsStretchableImage : public engine::CCNodeRGBA {
public:
    // None when the picture cannot be loaded.
    static TermsStretchableImage* create(const TermsImage& image, const engine::CCSize2D& size);
    void setContentSize(const engine::CCSize2D& size) override;
    const TermsImage& image() const { return m_image; }
    // The slices' boxes in the node's space, for tests: left to right, bottom to top.
    std::vector<engine::CCRect2D> sliceBoxes() const;

private:
    bool initWithImage(const TermsImage& image, const engine::CCSize2D& size);
    void layout();

    TermsImage m_image;
    engine::CCSize2D m_source;
    std::vector<engine::CCSprite*> m_slices;
};

} // namespace terms
