// The edit box's platform side on this host: a native text field (EditBoxTextField) laid over
// the box and fed by the EAGL view's keyboard stand-in, the controller that answers the field's
// questions for the box (EditBoxImplHost), and the two labels that show the text or placeholder
// while the box is idle. Main thread only.
#pragma once
#include <memory>
#include <string>

#include "engine/extensions/CCEditBoxImpl.h"
#include "engine/extensions/EditBoxTextField.h"

namespace engine {
class CCLabelTTF;
}

namespace engine::extension {

class CCEditBoxImplHost;

// Owns the text field and is its delegate: begins and ends the box's editing, checks the length
// limit and reports changes to the box's delegate.
class EditBoxImplHost : public EditBoxTextFieldDelegate {
public:
    EditBoxImplHost() = default;
    // Cuts every road back to the box first, then lets the field go.
    ~EditBoxImplHost() override;

    // False when no field can be made.
    bool initWithFrame(const engine::CCRect2D& frame, CCEditBoxImplHost* editBox);
    // The box is going away: nothing reaches it or its delegate any more.
    void detach();

    EditBoxTextField* textField() const { return m_textField.get(); }
    CCEditBoxImplHost* editBox() const { return m_editBox; }
    bool isEditState() const { return m_editState; }

    void setPosition(const engine::CCPoint2D& uiPosition);
    void setContentSize(const engine::CCSize2D& uiSize);
    void openKeyboard();
    void closeKeyboard();
    void doAnimationWhenKeyboardMove(float duration, float distance);
    void animationSelector();

    bool textFieldShouldBeginEditing(EditBoxTextField* field) override;
    bool textFieldShouldEndEditing(EditBoxTextField* field) override;
    bool textFieldShouldReturn(EditBoxTextField* field) override;
    bool shouldChangeCharacters(EditBoxTextField* field, size_t location, size_t length,
                                const std::string& replacement) override;
    void textChanged(EditBoxTextField* field) override;

private:
    std::unique_ptr<EditBoxTextField> m_textField;
    CCEditBoxImplHost* m_editBox = nullptr;
    bool m_editState = false;
};

class CCEditBoxImplHost : public CCEditBoxImpl {
public:
    // The text field's font on this host (the system font).
    static constexpr const char* kSystemFontName = "Helvetica";
    static constexpr engine::CCColorRGB8 kPlaceholderLabelColor{166, 166, 166};

    explicit CCEditBoxImplHost(CCEditBox* box);
    ~CCEditBoxImplHost() override;
    static CCEditBoxImplHost* create(CCEditBox* box) { return new CCEditBoxImplHost(box); }

    bool initWithSize(const engine::CCSize2D& size) override;
    void setFont(const char* name, int32_t size) override;
    void setFontColor(const engine::CCColorRGB8& color) override;
    void setPlaceholderFont(const char* name, int32_t size) override;
    void setPlaceholderFontColor(const engine::CCColorRGB8& color) override;
    void setInputMode(int32_t mode) override;
    void setInputFlag(int32_t flag) override;
    void setMaxLength(int32_t length) override;
    int32_t getMaxLength() override;
    void setReturnType(int32_t type) override;
    bool isEditing() override;
    void setText(const char* text) override;
    const char* getText() override;
    void setPlaceholder(const char* text) override;
    void moveForKeyboard(float duration, float distance) override;
    void openKeyboard() override;
    void closeKeyboard() override;
    void setPosition(const engine::CCPoint2D& position) override;
    void setVisible(bool visible) override;
    void setContentSize(const engine::CCSize2D& size) override;
    void setAnchorPoint(const engine::CCPoint2D& anchor) override;
    void visit() override;
    void onEnter() override;
    void onEditingEnded() override;

    // The box is going away: the field and its controller stop calling back.
    void detach();

    EditBoxImplHost* systemControl() const { return m_systemControl.get(); }
    EditBoxTextField* textField() const { return m_systemControl ? m_systemControl->textField() : nullptr; }
    engine::CCLabelTTF* inactiveLabel() const { return m_inactiveLabel; }
    engine::CCLabelTTF* placeholderLabel() const { return m_placeholderLabel; }
    bool inRetinaMode() const { return m_inRetinaMode; }

private:
    void createInactiveLabels(const engine::CCSize2D& size);
    void placeInactiveLabels();
    void showInactiveText(const std::string& text);
    void placeTextField();
    // The GL view's scale X and Y (1 without a view).
    float scaleX() const;
    float scaleY() const;
    float unretina(float v) const { return m_inRetinaMode ? v / 2.0f : v; }

    engine::CCLabelTTF* m_inactiveLabel = nullptr;
    engine::CCLabelTTF* m_placeholderLabel = nullptr;
    engine::CCSize2D m_contentSize;
    engine::CCPoint2D m_position;
    engine::CCPoint2D m_anchorPoint{0.5f, 0.5f};
    std::unique_ptr<EditBoxImplHost> m_systemControl;
    int32_t m_maxLength = -1;
    bool m_inRetinaMode = false;
};

} // namespace engine::extension
