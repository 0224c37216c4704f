// A push button: a title label and a nine-slice background, each of which may differ per control
// state (a state without its own entry shows the normal state's), laid out so the background
// wraps the title with margins or takes a preferred size. Pressing zooms it up a little.
// Main thread only.
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/CCColor.h"
#include "engine/extensions/CCControl.h"

namespace engine {
class CCDictionary;
class CCNode;
class CCSpriteFrame;
class CCString;
}

namespace engine::extension {

class CCScale9Sprite;

// One RGB colour as an object, the value type of the title-colour table.
class CCColor3bObject : public engine::CCObject {
public:
    explicit CCColor3bObject(const engine::CCColorRGB8& c) : value(c) {}
    engine::CCColorRGB8 value;
};

class CCControlButton : public CCControl {
public:
    // Tag of the zoom action run on highlight changes.
    static constexpr int32_t kZoomActionTag = static_cast<int32_t>(0xCCCB0001u);
    static constexpr float kZoomDuration = 0.05f;
    static constexpr float kZoomScale = 1.1f;

    CCControlButton() = default;
    ~CCControlButton() override;

    // Null when initialisation fails.
    static CCControlButton* create();
    static CCControlButton* create(engine::CCNode* label, CCScale9Sprite* background);
    static CCControlButton* create(const std::string& title, const std::string& fontName, float fontSize);
    static CCControlButton* create(CCScale9Sprite* background);

    // An empty "Helvetica" 12 label over an empty nine-slice sprite.
    bool init() override;

    virtual engine::CCString* getCurrentTitle() const;
    virtual engine::CCColorRGB8 getCurrentTitleColor() const;
    virtual engine::CCNode* getTitleLabel() const;
    virtual void setTitleLabel(engine::CCNode* label);
    virtual CCScale9Sprite* getBackgroundSprite() const;
    virtual void setBackgroundSprite(CCScale9Sprite* sprite);
    virtual engine::CCSize2D getPreferredSize() const;
    // (0, 0): the background wraps the title; any other size is given to every background.
    virtual void setPreferredSize(const engine::CCSize2D& size);
    virtual bool getZoomOnTouchDown() const;
    virtual void setZoomOnTouchDown(bool zoom);
    virtual engine::CCPoint2D getLabelAnchorPoint() const;
    virtual void setLabelAnchorPoint(const engine::CCPoint2D& anchor);
    virtual engine::CCDictionary* getTitleTable() const;
    virtual void setTitleTable(engine::CCDictionary* table);
    virtual engine::CCDictionary* getTitleColorTable() const;
    virtual void setTitleColorTable(engine::CCDictionary* table);
    virtual engine::CCDictionary* getTitleLabelTable() const;
    virtual void setTitleLabelTable(engine::CCDictionary* table);
    virtual engine::CCDictionary* getBackgroundTable() const;
    virtual void setBackgroundTable(engine::CCDictionary* table);
    virtual int32_t getVerticalMargin() const;
    virtual int32_t getHorizontalMargin() const;
    virtual void setMargins(int32_t horizontal, int32_t vertical);
    virtual bool initWithLabelAndBackground(engine::CCNode* label, CCScale9Sprite* background);
    virtual bool initWithTitleAndFont(const std::string& title, const std::string& fontName, float fontSize);
    virtual bool initWithBackground(CCScale9Sprite* background);
    // Per-state values; lookups fall back to the normal state's.
    virtual engine::CCString* titleForState(int32_t state);
    virtual void setTitleForState(engine::CCString* title, int32_t state);
    virtual engine::CCColorRGB8 titleColorForState(int32_t state);
    virtual void setTitleColorForState(const engine::CCColorRGB8& color, int32_t state);
    virtual engine::CCNode* titleLabelForState(int32_t state);
    virtual void setTitleLabelForState(engine::CCNode* label, int32_t state);
    virtual void setTitleFontNameForState(const std::string& fontName, int32_t state);
    virtual std::string getTitleFontNameForState(int32_t state);
    virtual void setTitleFontSizeForState(float size, int32_t state);
    virtual float getTitleFontSizeForState(int32_t state);
    virtual void setTitleBitmapFontForState(const std::string& fontFile, int32_t state);
    virtual std::string getTitleBitmapFontForState(int32_t state);
    virtual CCScale9Sprite* backgroundSpriteForState(int32_t state);
    virtual void setBackgroundSpriteForState(CCScale9Sprite* sprite, int32_t state);
    virtual void setBackgroundFrameForState(engine::CCSpriteFrame* frame, int32_t state);

    bool touchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void touchMoved(engine::CCTouch* touch, engine::CCEvent* event) override;
    void touchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;
    void touchCancelled(engine::CCTouch* touch, engine::CCEvent* event) override;
    uint8_t getOpacity() const override;
    // The layer's opacity, then every background of the table.
    void setOpacity(uint8_t opacity) override;
    void setEnabled(bool enabled) override;
    void setSelected(bool selected) override;
    // State 2 when on; off goes back to 1 (4 while disabled); zooms when asked to.
    void setHighlighted(bool highlighted) override;
    void needsLayout() override;

    bool isPushed() const { return m_pushed; }
    bool adjustsBackgroundImage() const { return m_adjustBackgroundImage; }

protected:
    engine::CCString* m_currentTitle = nullptr;
    engine::CCColorRGB8 m_currentTitleColor = engine::kColorWhite;
    bool m_adjustBackgroundImage = false;
    engine::CCNode* m_titleLabel = nullptr;
    CCScale9Sprite* m_backgroundSprite = nullptr;
    engine::CCSize2D m_preferredSize;
    bool m_zoomOnTouchDown = false;
    engine::CCPoint2D m_labelAnchorPoint;
    bool m_pushed = false;
    bool m_parentInited = false;
    engine::CCDictionary* m_titleTable = nullptr;
    engine::CCDictionary* m_titleColorTable = nullptr;
    engine::CCDictionary* m_titleLabelTable = nullptr;
    engine::CCDictionary* m_backgroundTable = nullptr;
    int32_t m_verticalMargin = 2;
    int32_t m_horizontalMargin = 8;
};

} // namespace engine::extension
