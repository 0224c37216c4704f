// The text-entry control: a button over a nine-slice background that, when tapped, lays a native
// text field over itself and opens the keyboard; while not editing, two labels inside it show the
// text or the grey placeholder. It moves the view up when the keyboard would cover it.
// Main thread only. The delegate is not retained and is never called while the box is torn down.
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/CCTextInputDispatcher.h"
#include "engine/extensions/CCControlButton.h"

namespace engine::extension {

class CCEditBox;
class CCEditBoxImpl;
class CCScale9Sprite;

class CCEditBoxDelegate {
public:
    virtual ~CCEditBoxDelegate() = default;
    virtual void editingBegan(CCEditBox*) {}
    virtual void editingEnded(CCEditBox*) {}
    virtual void textChanged(CCEditBox*, const std::string&) {}
    virtual void returnPressed(CCEditBox*) {}
};

enum CCEditBoxInputMode : int32_t {
    kEditBoxInputModeAny = 0,
    kEditBoxInputModeEmailAddr = 1,
    kEditBoxInputModeNumeric = 2,
    kEditBoxInputModePhoneNumber = 3,
    kEditBoxInputModeUrl = 4,
    kEditBoxInputModeDecimal = 5,
    kEditBoxInputModeSingleLine = 6,
};

enum CCEditBoxInputFlag : int32_t {
    kEditBoxInputFlagPassword = 0,
    kEditBoxInputFlagSensitive = 1,
    kEditBoxInputFlagInitialCapsWord = 2,
    kEditBoxInputFlagInitialCapsSentence = 3,
    kEditBoxInputFlagInitialCapsAllCharacters = 4,
};

enum CCKeyboardReturnType : int32_t {
    kKeyboardReturnTypeDefault = 0,
    kKeyboardReturnTypeDone = 1,
    kKeyboardReturnTypeSend = 2,
    kKeyboardReturnTypeSearch = 3,
    kKeyboardReturnTypeGo = 4,
};

class CCEditBox : public CCControlButton, public engine::CCIMEDelegate {
public:
    // How far below the box the keyboard may reach before the view moves.
    static constexpr float kKeyboardClearance = 4.0f;

    CCEditBox();
    // Deletes the platform side without calling back into the box or its delegate.
    ~CCEditBox() override;

    // Null when initialisation fails; the highlighted and disabled backgrounds are optional.
    static CCEditBox* create(const engine::CCSize2D& size, CCScale9Sprite* normal, CCScale9Sprite* highlighted = nullptr,
                             CCScale9Sprite* disabled = nullptr);
    bool initWithSizeAndBackground(const engine::CCSize2D& size, CCScale9Sprite* background);

    void setDelegate(CCEditBoxDelegate* delegate);
    CCEditBoxDelegate* getDelegate() const { return m_delegate; }
    // Null is ignored.
    void setText(const char* text);
    // The field's current text ("" without one).
    const char* getText();
    void setPlaceholder(const char* text);
    const char* getPlaceholder() const { return m_placeholder.c_str(); }
    void setFont(const char* name, int32_t size);
    void setPlaceholderFont(const char* name, int32_t size);
    void setFontColor(const engine::CCColorRGB8& color);
    engine::CCColorRGB8 getFontColor() const { return m_textColor; }
    void setPlaceholderFontColor(const engine::CCColorRGB8& color);
    engine::CCColorRGB8 getPlaceholderFontColor() const { return m_placeholderColor; }
    // Kept only; the field's keyboard is not changed by them.
    void setInputMode(int32_t mode) { m_inputMode = mode; }
    int32_t getInputMode() const { return m_inputMode; }
    void setInputFlag(int32_t flag) { m_inputFlag = flag; }
    int32_t getInputFlag() const { return m_inputFlag; }
    void setReturnType(int32_t type);
    // In UTF-16 units, as the field counts them.
    void setMaxLength(int32_t length);
    int32_t getMaxLength() const { return m_maxLength; }
    // The control action of a tap on the box.
    void openKeyboard(engine::CCObject* sender, uint32_t controlEvent);
    float getAdjustHeight() const { return m_adjustHeight; }
    CCEditBoxImpl* getImpl() const { return m_impl; }

    void setPosition(const engine::CCPoint2D& position) override;
    void setVisible(bool visible) override;
    void setContentSize(const engine::CCSize2D& size) override;
    void setAnchorPoint(const engine::CCPoint2D& anchor) override;
    void visit() override;
    void onEnter() override;
    // Closes the keyboard.
    void onExit() override;

    void keyboardWillShow(engine::CCIMEKeyboardNotificationInfo& info) override;
    void keyboardDidShow(engine::CCIMEKeyboardNotificationInfo& info) override;
    void keyboardWillHide(engine::CCIMEKeyboardNotificationInfo& info) override;
    void keyboardDidHide(engine::CCIMEKeyboardNotificationInfo& info) override;

protected:
    CCEditBoxImpl* m_impl = nullptr;
    CCEditBoxDelegate* m_delegate = nullptr;
    int32_t m_inputMode = kEditBoxInputModeSingleLine;
    int32_t m_inputFlag = kEditBoxInputFlagInitialCapsAllCharacters;
    std::string m_text;
    std::string m_placeholder;
    std::string m_fontName;
    std::string m_placeholderFontName;
    int32_t m_fontSize = -1;
    int32_t m_placeholderFontSize = -1;
    engine::CCColorRGB8 m_textColor = engine::kColorWhite;
    engine::CCColorRGB8 m_placeholderColor{166, 166, 166};
    int32_t m_maxLength = 0;
    float m_adjustHeight = 0.0f;
};

} // namespace engine::extension
