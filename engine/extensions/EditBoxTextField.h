// The native single-line text field of this host, laid over an edit box while it is edited: it
// takes the keyboard stand-in's typed text and backspaces as first responder of the EAGL view,
// asks its delegate before each change, and shows its text through an engine label that the edit
// box draws in its place. Lengths and ranges count UTF-16 units, as the platform's fields do.
// Main thread only.
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/CCColor.h"
#include "engine/core/CCGeometry.h"
#include "engine/platform/EAGLView.h"

namespace engine {
class CCLabelTTF;
}

namespace engine::extension {

class EditBoxTextField;

class EditBoxTextFieldDelegate {
public:
    virtual ~EditBoxTextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(EditBoxTextField* field) = 0;
    virtual bool textFieldShouldEndEditing(EditBoxTextField* field) = 0;
    // Return was pressed; the answer is whether the field inserts a line break (never: one line).
    virtual bool textFieldShouldReturn(EditBoxTextField* field) = 0;
    // Replacing `length` units at `location` by the replacement; false refuses the change.
    virtual bool shouldChangeCharacters(EditBoxTextField* field, size_t location, size_t length,
                                        const std::string& replacement) = 0;
    // After every accepted change made by typing.
    virtual void textChanged(EditBoxTextField* field) = 0;
};

class EditBoxTextField : public engine::EAGLTextField {
public:
    // The platform's small text inset, in points, and its placeholder grey.
    static constexpr float kTextInset = 5.0f;
    static constexpr engine::CCColorRGB8 kPlaceholderColor{199, 199, 205};
    // What the keyboard types when the text is hidden.
    static constexpr const char* kSecureBullet = "\xE2\x97\x8F";

    // Frame in view points (origin top left). Joins the shared EAGL view's fields; hidden.
    explicit EditBoxTextField(const engine::CCRect2D& frame);
    // Leaves the view's fields; a first responder gives its keyboard back without asking anyone.
    ~EditBoxTextField() override;
    EditBoxTextField(const EditBoxTextField&) = delete;
    EditBoxTextField& operator=(const EditBoxTextField&) = delete;

    // engine::EAGLTextField: what the EAGL view hands a first responder.
    bool isFirstResponder() const override { return m_firstResponder; }
    bool resignFirstResponder() override;
    // "\n" is the Return key; other text replaces nothing and goes in at the end.
    void insertText(const std::string& utf8) override;
    // Removes the last character (a surrogate pair is one).
    void deleteBackward() override;

    // Asks the delegate, takes the keyboard from any other field and opens it.
    bool becomeFirstResponder();
    // A paste or a typed replacement of a selection: false when the delegate refuses it or the
    // range lies outside the text.
    bool replaceCharacters(size_t location, size_t length, const std::string& replacement);

    void setDelegate(EditBoxTextFieldDelegate* delegate) { m_delegate = delegate; }
    EditBoxTextFieldDelegate* getDelegate() const { return m_delegate; }
    void setText(const std::string& text);
    const std::string& getText() const { return m_text; }
    void setPlaceholder(const std::string& text);
    const std::string& getPlaceholder() const { return m_placeholder; }
    void setHidden(bool hidden);
    bool isHidden() const { return m_hidden; }
    void setFrame(const engine::CCRect2D& frame) { m_frame = frame; }
    const engine::CCRect2D& getFrame() const { return m_frame; }
    void setFont(const std::string& name, float pointSize);
    const std::string& getFontName() const { return m_fontName; }
    float getFontSize() const { return m_fontSize; }
    void setTextColor(const engine::CCColorRGB8& color);
    engine::CCColorRGB8 getTextColor() const { return m_textColor; }
    void setSecureTextEntry(bool secure);
    bool isSecureTextEntry() const { return m_secure; }
    // Platform enumeration values, kept for the keyboard's look.
    void setKeyboardType(int32_t type) { m_keyboardType = type; }
    int32_t getKeyboardType() const { return m_keyboardType; }
    void setReturnKeyType(int32_t type) { m_returnKeyType = type; }
    int32_t getReturnKeyType() const { return m_returnKeyType; }
    void setAutocorrectionType(int32_t type) { m_autocorrectionType = type; }
    int32_t getAutocorrectionType() const { return m_autocorrectionType; }
    void setAutocapitalizationType(int32_t type) { m_autocapitalizationType = type; }
    int32_t getAutocapitalizationType() const { return m_autocapitalizationType; }

    // The label that draws the field; its owner places it, at most this wide (the end of a long
    // text stays in view, as in a scrolled field).
    engine::CCLabelTTF* getLabel() const { return m_label; }
    void setLabelWidth(float width);

    static size_t utf16Length(const std::string& utf8);
    // The field that has the keyboard, or null.
    static EditBoxTextField* currentFirstResponder();

private:
    void refreshLabel();
    // Gives up first-responder state; the keyboard stays open when another field takes it.
    void dropFirstResponder(bool closeKeyboard);

    EditBoxTextFieldDelegate* m_delegate = nullptr;
    engine::CCRect2D m_frame;
    std::string m_text;
    std::string m_placeholder;
    bool m_hidden = true;
    bool m_firstResponder = false;
    bool m_resigning = false;
    bool m_secure = false;
    std::string m_fontName;
    float m_fontSize = 0.0f;
    engine::CCColorRGB8 m_textColor = engine::kColorWhite;
    int32_t m_keyboardType = 0;
    int32_t m_returnKeyType = 0;
    int32_t m_autocorrectionType = 0;
    int32_t m_autocapitalizationType = 0;
    engine::CCLabelTTF* m_label = nullptr;
    float m_labelWidth = 0.0f;
};

} // namespace engine::extension
