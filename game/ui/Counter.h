// A number on a small plate whose frame follows the number of digits. Callers set the value and refresh.
#pragma once
#include "engine/core/CCNodeRGBA.h"

namespace engine {
class CCSprite;
}

class RVKLabelTTF;

class Counter : public engine::CCNodeRGBA {
public:
    static Counter* create(int value);

    virtual bool init(int value);
    // Plate "th_counter_bg_01/02/03.png" for up to one, two, three or more digits, and the text.
    void refresh();
    void setLabelColor(const engine::CCColorRGB8& color);
    void setOpacity(uint8_t opacity) override;

    int value = 0;
    engine::CCSprite* getBackground() const { return background_; }
    RVKLabelTTF* getLabel() const { return label_; }

private:
    using engine::CCNodeRGBA::init;

    engine::CCSprite* background_ = nullptr;
    RVKLabelTTF* label_ = nullptr;
};
