// A localised text on a plate stretched to it (two side pieces and a middle), centred on its own origin.
#pragma once
#include "engine/core/CCColor.h"
#include "engine/core/CCNode.h"

namespace engine {
class CCSprite;
class CCTouch;
}

class DetLocalizedLabelTTF;

class TextButton : public engine::CCNode {
public:
    static TextButton* create(const char* key, int fontSize, const engine::CCColorRGB8& color);

    // Inside the content rectangle centred on the origin.
    bool containsTouch(engine::CCTouch* touch);

    engine::CCSprite* getLeft() const { return left_; }
    engine::CCSprite* getMiddle() const { return middle_; }
    engine::CCSprite* getRight() const { return right_; }
    DetLocalizedLabelTTF* getLabel() const { return label_; }

private:
    bool initWith(const char* key, int fontSize, const engine::CCColorRGB8& color);

    engine::CCSprite* left_ = nullptr;
    engine::CCSprite* right_ = nullptr;
    engine::CCSprite* middle_ = nullptr;
    DetLocalizedLabelTTF* label_ = nullptr;
};
