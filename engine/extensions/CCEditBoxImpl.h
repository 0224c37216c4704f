// The platform side of the edit box: the native text field laid over the box while editing, and
// the labels that show the text or placeholder while it is not. One implementation per host.
#pragma once
#include <cstdint>

#include "engine/core/CCColor.h"
#include "engine/core/CCGeometry.h"

namespace engine::extension {

class CCEditBox;
class CCEditBoxDelegate;

class CCEditBoxImpl {
public:
    virtual ~CCEditBoxImpl() = default;

    virtual bool initWithSize(const engine::CCSize2D& size) = 0;
    virtual void setFont(const char* name, int32_t size) = 0;
    virtual void setFontColor(const engine::CCColorRGB8& color) = 0;
    virtual void setPlaceholderFont(const char* name, int32_t size) = 0;
    virtual void setPlaceholderFontColor(const engine::CCColorRGB8& color) = 0;
    virtual void setInputMode(int32_t mode) = 0;
    virtual void setInputFlag(int32_t flag) = 0;
    // Negative: no limit.
    virtual void setMaxLength(int32_t length) = 0;
    virtual int32_t getMaxLength() = 0;
    virtual void setReturnType(int32_t type) = 0;
    virtual bool isEditing() = 0;
    virtual void setText(const char* text) = 0;
    virtual const char* getText() = 0;
    virtual void setPlaceholder(const char* text) = 0;
    // Moves the view up by the distance (design points) for the keyboard; negative moves it back.
    virtual void moveForKeyboard(float duration, float distance) = 0;
    virtual void openKeyboard() = 0;
    virtual void closeKeyboard() = 0;
    virtual void setPosition(const engine::CCPoint2D& position) = 0;
    virtual void setVisible(bool visible) = 0;
    virtual void setContentSize(const engine::CCSize2D& size) = 0;
    virtual void setAnchorPoint(const engine::CCPoint2D& anchor) = 0;
    virtual void visit() = 0;
    virtual void onEnter() = 0;
    virtual void onEditingEnded() = 0;

    // The box's delegate, told of editing; not retained.
    void setDelegate(CCEditBoxDelegate* delegate) { m_delegate = delegate; }
    CCEditBoxDelegate* getDelegate() const { return m_delegate; }
    CCEditBox* getCCEditBox() const { return m_editBox; }

protected:
    explicit CCEditBoxImpl(CCEditBox* box) : m_editBox(box) {}

    CCEditBoxDelegate* m_delegate = nullptr;
    CCEditBox* m_editBox;
};

// The implementation of this host (over the EAGL view's keyboard stand-in).
CCEditBoxImpl* createEditBoxImpl(CCEditBox* box);

} // namespace engine::extension
