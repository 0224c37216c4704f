// A menu button drawn as a paper note with a localised caption or an icon; pressed, the note shrinks to 0.9.
#pragma once
#include <string>

#include "engine/core/CCMenuItem.h"
#include "engine/render/CCSprite.h"

class DetLocalizedLabelTTF;

class NoteButton : public engine::CCMenuItemSprite {
public:
    // A width or height of 0 keeps the note's own; the caption is used when there is no icon, the icon when
    // there is no caption, neither when both are given.
    static NoteButton* create(engine::CCObject* target, engine::CCMenuCallback selector, const std::string& noteImage,
                              const std::string& captionKey, const std::string& iconImage,
                              const engine::CCSize2D& size);

    virtual bool init(engine::CCObject* target, engine::CCMenuCallback selector, const std::string& noteImage,
                      const std::string& captionKey, const std::string& iconImage, const engine::CCSize2D& size);

    // 0 without a caption; the setters do nothing without one.
    int getCaptionFontSize() const;
    void setCaptionFontSize(float size);
    void setCaptionColor(const engine::CCColorRGB8& color);
    void setCaptionKey(const char* key);

    DetLocalizedLabelTTF* getCaption() const { return captionNormal_; }
    engine::CCSprite* getIcon() const { return iconNormal_; }

private:
    using engine::CCMenuItemSprite::init;

    DetLocalizedLabelTTF* captionNormal_ = nullptr;
    DetLocalizedLabelTTF* captionPressed_ = nullptr;
    engine::CCNode* pressedImage_ = nullptr;
    engine::CCNode* normalImage_ = nullptr;
    engine::CCSprite* iconPressed_ = nullptr;
    engine::CCSprite* iconNormal_ = nullptr;
};
