// Menu items: nodes with an enabled and a selected state and a callback (a member function of
// some object, called with the item as sender). CCMenuItemLabel shows a label that zooms while
// pressed and greys out when disabled; CCMenuItemSprite shows one of three images (normal,
// selected, disabled) held as children. The callback object is not retained. Main thread only.
#pragma once
#include <cstdint>

#include "engine/core/CCColor.h"
#include "engine/core/CCNodeRGBA.h"

namespace engine {

class CCMenuItem : public CCNodeRGBA {
public:
    CCMenuItem() = default;
    ~CCMenuItem() override;
    // An enabled item calling back the object (both may be null: no callback).
    static CCMenuItem* create(CCObject* object, CCMenuCallback callback);
    bool initWithCallback(CCObject* object, CCMenuCallback callback);

    // Calls the callback with the item as sender; only when enabled.
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    virtual void registerScriptTapHandler(int32_t handler);
    virtual void unregisterScriptTapHandler();
    virtual bool isEnabled() const;
    virtual void setEnabled(bool enabled);
    virtual bool isSelected() const;

    void setOpacityModifiesRGB(bool) override {}
    bool opacityModifiesRGB() const override { return false; }

    // The item's rectangle in its parent's space.
    CCRect2D boundingRect() const;
    void setCallback(CCObject* object, CCMenuCallback callback);

protected:
    bool m_selected = false;
    bool m_enabled = false;
    CCObject* m_callbackObject = nullptr;
    CCMenuCallback m_callback = nullptr;
    int32_t m_scriptTapHandler = 0;
};

class CCMenuItemLabel : public CCMenuItem {
public:
    // Tag of the zoom action while pressed.
    static constexpr int32_t kZoomActionTag = static_cast<int32_t>(0xC0C05002u);

    // The label must have colour (CCRGBAProtocol).
    static CCMenuItemLabel* create(CCNode* label, CCObject* object, CCMenuCallback callback);
    bool initWithLabel(CCNode* label, CCObject* object, CCMenuCallback callback);

    virtual CCColorRGB8 getDisabledColor() const;
    virtual void setDisabledColor(const CCColorRGB8& color);
    virtual CCNode* getLabel() const;
    // Adds the node as a child anchored at (0, 0) and takes its size; the previous label is
    // removed with clean-up. The current label again does nothing.
    virtual void setLabel(CCNode* label);

    // Stops the zoom, restores the resting scale, then calls back.
    void activate() override;
    // Zooms to 1.2 x the resting scale over 0.1 s.
    void selected() override;
    // Zooms back to the resting scale over 0.1 s.
    void unselected() override;
    // Disabling shows the label in the disabled colour; enabling restores its colour.
    void setEnabled(bool enabled) override;

    float getRestingScale() const { return m_restingScale; }

private:
    CCColorRGB8 m_disabledColor;
    CCNode* m_label = nullptr;
    CCColorRGB8 m_colorBackup;
    float m_restingScale = 0.0f;
};

class CCMenuItemSprite : public CCMenuItem {
public:
    static constexpr int32_t kNormalTag = 1;
    static constexpr int32_t kSelectedTag = 2;
    static constexpr int32_t kDisabledTag = 3;

    static CCMenuItemSprite* create(CCNode* normal, CCNode* selected, CCNode* disabled, CCObject* object,
                                    CCMenuCallback callback);
    static CCMenuItemSprite* create(CCNode* normal, CCNode* selected, CCObject* object, CCMenuCallback callback);
    // Any image may be null (none in that role).
    bool initWithImages(CCNode* normal, CCNode* selected, CCNode* disabled, CCObject* object, CCMenuCallback callback);

    virtual CCNode* getNormalImage() const;
    // The item takes its size from the normal image. Null is refused (an empty role stays
    // empty), and so are nodes that already have a parent or serve in another role; the current
    // image again does nothing.
    virtual void setNormalImage(CCNode* image);
    virtual CCNode* getSelectedImage() const;
    // As setNormalImage, without touching the size.
    virtual void setSelectedImage(CCNode* image);
    virtual CCNode* getDisabledImage() const;
    virtual void setDisabledImage(CCNode* image);
    // Enabled or no disabled image: normal shown; else the disabled image shown.
    virtual void refreshImages();

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

private:
    // The common part of the three setters; false when refused.
    bool replaceImage(CCNode*& slot, CCNode* image, int32_t tag, const char* role);

    CCNode* m_normal = nullptr;
    CCNode* m_selectedImage = nullptr;
    CCNode* m_disabled = nullptr;
};

} // namespace engine
