/*
 * Runs text entry for an edit box with two cooperating objects: CCEditBoxImplHost keeps the idle
 * labels and owns an EditBoxImplHost, which owns the text field and receives its callbacks.
 * Opening the keyboard hides the labels, shows the field and gives it focus. When editing ends,
 * the callbacks inform the delegate, then hide the field and show the fitting label. The field's
 * text is the source for the idle label. The objects point back at each other without owning, so
 * detach must cut those links before they are destroyed. Sizes and positions arrive in design
 * points and are scaled for the field.
 */
#include "engine/extensions/CCEditBoxImplHost.h"

#include <algorithm>

#include "engine/core/CCAffineTransform.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCEGLViewProtocol.h"
#include "engine/extensions/CCEditBox.h"
#include "engine/platform/EAGLView.h"
#include "engine/render/CCLabelTTF.h"

namespace engine::extension {

using engine::CCPoint2D;
using engine::CCRect2D;
using engine::CCSize2D;

namespace {
constexpr int32_t kLabelZOrder = 9999;
// The field lies over the box, above its idle labels.
constexpr int32_t kFieldZOrder = 10000;

// Null without a director. Callers then work with a scale of 1 and an empty viewport.
engine::CCEGLViewProtocol* glView()
{
    return engine::CCDirector::hasInstance() ? engine::CCDirector::instance()->getGLView() : nullptr;
}
} // namespace

// The box owns the result and deletes it in its destructor.
CCEditBoxImpl* createEditBoxImpl(CCEditBox* box) { return CCEditBoxImplHost::create(box); }

// ---------------------------------------------------------------------------------------------
// EditBoxImplHost

EditBoxImplHost::~EditBoxImplHost()
{
    // Links are cut before the field is destroyed, so nothing it does while going away can reach
    // this controller or the box.
    detach();
    m_textField.reset();
}

bool EditBoxImplHost::initWithFrame(const CCRect2D& frame, CCEditBoxImplHost* editBox)
{
    m_editState = false;
    m_textField = std::make_unique<EditBoxTextField>(frame);
    m_textField->setTextColor(engine::kColorWhite);
    // The font takes two thirds of the frame's height: a frame 30 high gives size 20.
    m_textField->setFont(CCEditBoxImplHost::kSystemFontName, frame.size.height * 2.0f / 3.0f);
    m_textField->setDelegate(this);
    m_textField->setReturnKeyType(0);
    m_editBox = editBox;
    // Hidden until openKeyboard. The hidden state also tells CCEditBoxImplHost::setText that the
    // idle labels are the ones on show.
    m_textField->setHidden(true);
    return true;
}

void EditBoxImplHost::detach()
{
    // The callbacks test this pointer, some of them again after each delegate call, so clearing it
    // also stops a callback that is already running.
    m_editBox = nullptr;
    if (m_textField) m_textField->setDelegate(nullptr);
}

void EditBoxImplHost::setPosition(const CCPoint2D& p)
{
    CCRect2D frame = m_textField->getFrame();
    frame.origin = p;
    m_textField->setFrame(frame);
}

void EditBoxImplHost::setContentSize(const CCSize2D& size)
{
    CCRect2D frame = m_textField->getFrame();
    frame.size = size;
    m_textField->setFrame(frame);
}

void EditBoxImplHost::openKeyboard() { m_textField->becomeFirstResponder(); }
void EditBoxImplHost::closeKeyboard() { m_textField->resignFirstResponder(); }

void EditBoxImplHost::doAnimationWhenKeyboardMove(float duration, float distance)
{
    if (engine::EAGLView* view = engine::EAGLView::sharedEGLView())
        view->doAnimationWhenKeyboardMoveWithDuration(duration, distance);
}

void EditBoxImplHost::animationSelector()
{
    if (engine::EAGLView* view = engine::EAGLView::sharedEGLView()) view->doAnimationWhenAnotherEditBeClicked();
}

namespace {
// A delegate may close the screen that holds the box: the box then lives on to the end of the
// frame instead of going away under the call.
CCEditBox* keepAlive(CCEditBoxImplHost* impl)
{
    CCEditBox* box = impl ? impl->getCCEditBox() : nullptr;
    if (box) {
        box->retain();
        box->autorelease();
    }
    return box;
}
} // namespace

bool EditBoxImplHost::textFieldShouldBeginEditing(EditBoxTextField*)
{
    // Set before the keyboard's notice is handled, because moveForKeyboard raises the view only
    // for a box whose isEditing is true.
    m_editState = true;
    engine::EAGLView* view = engine::EAGLView::sharedEGLView();
    // The stored notice comes back through the window's queue, after this call.
    if (view && view->isKeyboardShown()) animationSelector();
    CCEditBox* box = keepAlive(m_editBox);
    if (m_editBox && m_editBox->getDelegate()) m_editBox->getDelegate()->editingBegan(box);
    return true;
}

bool EditBoxImplHost::textFieldShouldEndEditing(EditBoxTextField*)
{
    // Cleared first, so a delegate that asks isEditing during the calls below gets false.
    m_editState = false;
    if (!m_editBox) return true;
    CCEditBox* box = keepAlive(m_editBox);
    // The implementation and the delegate are read again after each call: a delegate may
    // drop the box, which detaches this controller.
    const std::string text = m_editBox->getText();
    // The field is still visible here, so this writes only the field's text; the idle labels are
    // brought up to date by onEditingEnded.
    m_editBox->setText(text.c_str());
    if (m_editBox && m_editBox->getDelegate()) m_editBox->getDelegate()->editingEnded(box);
    // Sent whenever this callback runs with a delegate set, not just for the return key, since
    // textFieldShouldReturn itself only gives up focus.
    if (m_editBox && m_editBox->getDelegate()) m_editBox->getDelegate()->returnPressed(box);
    // Comes after the delegate calls, so text that a delegate sets in them is what the idle label
    // shows.
    if (m_editBox) m_editBox->onEditingEnded();
    return true;
}

bool EditBoxImplHost::textFieldShouldReturn(EditBoxTextField* field)
{
    field->resignFirstResponder();
    return false;
}

bool EditBoxImplHost::shouldChangeCharacters(EditBoxTextField* field, size_t, size_t length,
                                             const std::string& replacement)
{
    // A detached controller has no limit. A limit of 0 refuses every change that would leave text
    // behind, unless it shortens the text.
    const int32_t limit = m_editBox ? m_editBox->getMaxLength() : -1;
    if (limit < 0) return true;
    const size_t current = EditBoxTextField::utf16Length(field->getText());
    // The length after the change, in UTF-16 units; min keeps the unsigned subtraction from
    // wrapping. With a limit of 10 and 9 units present, replacing 1 unit by 3 gives 9 - 1 + 3 = 11
    // and is refused. With 15 present, deleting 1 gives 14, which is over the limit but shorter
    // than before, so it is allowed.
    const size_t result = current - std::min(length, current) + EditBoxTextField::utf16Length(replacement);
    // A change that shortens the text is always allowed, so a text set longer than the limit
    // can still be deleted.
    return result <= static_cast<size_t>(limit) || result < current;
}

void EditBoxImplHost::textChanged(EditBoxTextField* field)
{
    if (!m_editBox) return;
    CCEditBox* box = keepAlive(m_editBox);
    if (m_editBox->getDelegate()) m_editBox->getDelegate()->textChanged(box, field->getText());
}

// ---------------------------------------------------------------------------------------------
// CCEditBoxImplHost

CCEditBoxImplHost::CCEditBoxImplHost(CCEditBox* box) : CCEditBoxImpl(box)
{
    // Read once, at construction. Only a scale factor of exactly 2 counts as retina, and without a
    // view the flag keeps its default.
    if (engine::EAGLView* view = engine::EAGLView::sharedEGLView()) m_inRetinaMode = view->contentScaleFactor() == 2.0f;
}

CCEditBoxImplHost::~CCEditBoxImplHost()
{
    // Must come first: it clears the delegate and cuts the controller's links, so destroying the
    // field cannot call into a box that is itself being destroyed.
    detach();
    m_systemControl.reset();
    CC_SAFE_RELEASE(m_inactiveLabel);
    CC_SAFE_RELEASE(m_placeholderLabel);
}

void CCEditBoxImplHost::detach()
{
    m_delegate = nullptr;
    if (m_systemControl) m_systemControl->detach();
    m_editBox = nullptr;
}

float CCEditBoxImplHost::scaleX() const
{
    engine::CCEGLViewProtocol* v = glView();
    return v ? v->getScaleX() : 1.0f;
}

float CCEditBoxImplHost::scaleY() const
{
    engine::CCEGLViewProtocol* v = glView();
    return v ? v->getScaleY() : 1.0f;
}

bool CCEditBoxImplHost::initWithSize(const CCSize2D& size)
{
    // The field's frame is in scaled units, unlike the labels: at a view scale of 2, a box of 100
    // by 30 gives 200 by 60 before unretina.
    const CCRect2D frame(0, 0, unretina(size.width * scaleX()), unretina(size.height * scaleY()));
    m_systemControl = std::make_unique<EditBoxImplHost>();
    if (!m_systemControl->initWithFrame(frame, this)) {
        m_systemControl.reset();
        return false;
    }
    // The labels must exist before setContentSize, which positions them along with the field's own
    // label.
    createInactiveLabels(size);
    setContentSize(size);
    return true;
}

void CCEditBoxImplHost::createInactiveLabels(const CCSize2D& size)
{
    const std::string fontName = textField()->getFontName();
    CC_SAFE_RELEASE(m_inactiveLabel);
    CC_SAFE_RELEASE(m_placeholderLabel);
    m_inactiveLabel = engine::CCLabelTTF::create("", "", 0);
    // This object holds its own reference besides the one the box takes as parent, because later
    // setters use the label; the destructor releases it.
    m_inactiveLabel->retain();
    m_inactiveLabel->setAnchorPoint(CCPoint2D(0.0f, 0.5f));
    m_inactiveLabel->setColor(engine::kColorWhite);
    // The text starts empty, so the placeholder is the label left visible.
    m_inactiveLabel->setVisible(false);
    m_placeholderLabel = engine::CCLabelTTF::create("", "", 0);
    m_placeholderLabel->retain();
    m_placeholderLabel->setAnchorPoint(CCPoint2D(0.0f, 0.5f));
    m_placeholderLabel->setColor(kPlaceholderLabelColor);
    if (m_editBox) {
        m_editBox->addChild(m_inactiveLabel, kLabelZOrder);
        m_editBox->addChild(m_placeholderLabel, kLabelZOrder);
        // This host draws the native field with an engine label in the box's place.
        m_editBox->addChild(textField()->getLabel(), kFieldZOrder);
    }
    // Truncated to a whole size: a height of 40 gives 26.67, so 26. The labels are created with
    // size 0 and get their real font from the setFont call that follows.
    const int32_t fontSize = static_cast<int32_t>(size.height * 2.0f / 3.0f);
    setFont(fontName.c_str(), fontSize);
    setPlaceholderFont(fontName.c_str(), fontSize);
}

void CCEditBoxImplHost::placeInactiveLabels()
{
    // Both idle labels are anchored at their left edge and middle, so this point puts them one
    // inset in from the left and centres them vertically.
    const CCPoint2D at(EditBoxTextField::kTextInset, m_contentSize.height / 2.0f);
    if (m_inactiveLabel) m_inactiveLabel->setPosition(at);
    if (m_placeholderLabel) m_placeholderLabel->setPosition(at);
    if (EditBoxTextField* field = textField()) {
        field->getLabel()->setPosition(at);
        // The width between the two insets, held at 0 for a box narrower than both together.
        field->setLabelWidth(std::max(0.0f, m_contentSize.width - 2.0f * EditBoxTextField::kTextInset));
    }
}

void CCEditBoxImplHost::showInactiveText(const std::string& text)
{
    if (!m_inactiveLabel) return;
    EditBoxTextField* field = textField();
    // Secure entry must hide the text while idle as well, so the label gets bullets in its place.
    if (field && field->isSecureTextEntry()) {
        std::string bullets;
        for (size_t i = 0; i < text.size(); ++i) bullets += EditBoxTextField::kSecureBullet;
        m_inactiveLabel->setString(bullets.c_str());
    } else {
        m_inactiveLabel->setString(text.c_str());
    }
    // Long text is clipped on the right, inside the box's insets.
    const float maxWidth = std::max(0.0f, m_contentSize.width - 2.0f * EditBoxTextField::kTextInset);
    // Measured after setString, since the width depends on the new text. Text that fits keeps its
    // full rectangle.
    const CCSize2D labelSize = m_inactiveLabel->getContentSize();
    if (labelSize.width > maxWidth) m_inactiveLabel->setTextureRect(CCRect2D(0, 0, maxWidth, labelSize.height));
}

void CCEditBoxImplHost::setFont(const char* name, int32_t size)
{
    const std::string fontName = name ? name : "";
    // The field takes the size scaled to the view, while the labels below are children of the box
    // and take it unscaled in design points.
    const float pointSize = unretina(static_cast<float>(size) * scaleX());
    if (EditBoxTextField* field = textField())
        field->setFont(fontName.empty() ? kSystemFontName : fontName, pointSize);
    // Text and placeholder share one font. An empty name is passed to the labels as it is; the
    // system font replaces it only for the field.
    for (engine::CCLabelTTF* label : {m_inactiveLabel, m_placeholderLabel}) {
        if (!label) continue;
        label->setFontName(fontName.c_str());
        label->setFontSize(static_cast<float>(size));
    }
}

void CCEditBoxImplHost::setFontColor(const engine::CCColorRGB8& color)
{
    if (EditBoxTextField* field = textField()) field->setTextColor(color);
    if (m_inactiveLabel) m_inactiveLabel->setColor(color);
}

void CCEditBoxImplHost::setPlaceholderFont(const char*, int32_t) {}

void CCEditBoxImplHost::setPlaceholderFontColor(const engine::CCColorRGB8& color)
{
    if (m_placeholderLabel) m_placeholderLabel->setColor(color);
}

void CCEditBoxImplHost::setInputMode(int32_t mode)
{
    // Modes without a case, Any and SingleLine among them, set type 0 and so replace an earlier
    // choice.
    int32_t type = 0;
    switch (mode) {
    case kEditBoxInputModeEmailAddr: type = 7; break;
    case kEditBoxInputModeNumeric: type = 2; break;
    case kEditBoxInputModePhoneNumber: type = 5; break;
    case kEditBoxInputModeUrl: type = 3; break;
    case kEditBoxInputModeDecimal: type = 8; break;
    default: break;
    }
    if (EditBoxTextField* field = textField()) field->setKeyboardType(type);
}

void CCEditBoxImplHost::setInputFlag(int32_t flag)
{
    EditBoxTextField* field = textField();
    if (!field) return;
    // Each flag changes one property of the field and leaves the others as they were, so
    // successive calls add up.
    switch (flag) {
    case kEditBoxInputFlagPassword: field->setSecureTextEntry(true); break;
    case kEditBoxInputFlagSensitive: field->setAutocorrectionType(1); break;
    case kEditBoxInputFlagInitialCapsWord: field->setAutocapitalizationType(1); break;
    case kEditBoxInputFlagInitialCapsSentence: field->setAutocapitalizationType(2); break;
    case kEditBoxInputFlagInitialCapsAllCharacters: field->setAutocapitalizationType(3); break;
    default: break;
    }
}

void CCEditBoxImplHost::setMaxLength(int32_t length) { m_maxLength = length; }
int32_t CCEditBoxImplHost::getMaxLength() { return m_maxLength; }

void CCEditBoxImplHost::setReturnType(int32_t type)
{
    // The default type gives key 0, the same value initWithFrame sets.
    int32_t key = 0;
    switch (type) {
    case kKeyboardReturnTypeDone: key = 9; break;
    case kKeyboardReturnTypeSend: key = 7; break;
    case kKeyboardReturnTypeSearch: key = 6; break;
    case kKeyboardReturnTypeGo: key = 1; break;
    default: break;
    }
    if (EditBoxTextField* field = textField()) field->setReturnKeyType(key);
}

bool CCEditBoxImplHost::isEditing() { return m_systemControl && m_systemControl->isEditState(); }

void CCEditBoxImplHost::setText(const char* text)
{
    EditBoxTextField* field = textField();
    if (!field || !text) return;
    field->setText(text);
    // While the field is visible the labels must stay hidden, or they would show through beneath
    // it. Once it is hidden, exactly one of them is shown: the text, or the placeholder when the
    // text is empty.
    if (field->isHidden()) {
        showInactiveText(text);
        const bool empty = text[0] == '\0';
        if (m_inactiveLabel) m_inactiveLabel->setVisible(!empty);
        if (m_placeholderLabel) m_placeholderLabel->setVisible(empty);
    }
}

const char* CCEditBoxImplHost::getText()
{
    EditBoxTextField* field = textField();
    return field ? field->getText().c_str() : "";
}

void CCEditBoxImplHost::setPlaceholder(const char* text)
{
    if (!text) return;
    if (EditBoxTextField* field = textField()) field->setPlaceholder(text);
    if (m_placeholderLabel) m_placeholderLabel->setString(text);
}

// The edit state may already be cleared when the keyboard hides, so negative distances pass
// without it; otherwise the view would stay raised.
void CCEditBoxImplHost::moveForKeyboard(float duration, float distance)
{
    if (!m_systemControl) return;
    // Only the box being edited moves the view up; any box may move it back.
    if (distance < 0.0f || isEditing()) m_systemControl->doAnimationWhenKeyboardMove(duration, distance);
}

void CCEditBoxImplHost::openKeyboard()
{
    if (!m_systemControl) return;
    // Both labels go before the field appears, since all of them occupy the same place in the box.
    if (m_inactiveLabel) m_inactiveLabel->setVisible(false);
    if (m_placeholderLabel) m_placeholderLabel->setVisible(false);
    textField()->setHidden(false);
    m_systemControl->openKeyboard();
}

void CCEditBoxImplHost::closeKeyboard()
{
    if (m_systemControl) m_systemControl->closeKeyboard();
}

void CCEditBoxImplHost::setPosition(const CCPoint2D& position)
{
    m_position = position;
    placeTextField();
}

void CCEditBoxImplHost::setAnchorPoint(const CCPoint2D& anchor)
{
    m_anchorPoint = anchor;
    // The position is unchanged, but the anchor alters the box's world transform, so the field has
    // to be placed again.
    setPosition(m_position);
}

void CCEditBoxImplHost::setContentSize(const CCSize2D& size)
{
    // Stored first, because placeInactiveLabels and the clipping in showInactiveText work from it.
    m_contentSize = size;
    placeInactiveLabels();
    if (m_systemControl)
        m_systemControl->setContentSize(
            CCSize2D(unretina(size.width * scaleX()), unretina(size.height * scaleY())));
}

void CCEditBoxImplHost::setVisible(bool) {}
void CCEditBoxImplHost::visit() {}

void CCEditBoxImplHost::onEnter()
{
    // The world transform depends on the box's ancestors, so a place computed before the box
    // joined the scene may no longer hold.
    placeTextField();
    const char* text = getText();
    if (text[0] != '\0') showInactiveText(text);
}

void CCEditBoxImplHost::onEditingEnded()
{
    EditBoxTextField* field = textField();
    if (!field) return;
    field->setHidden(true);
    // Read from the field again instead of being passed in, so changes made by a delegate during
    // the end of editing are included.
    const std::string text = field->getText();
    const bool empty = text.empty();
    if (m_inactiveLabel) m_inactiveLabel->setVisible(!empty);
    if (m_placeholderLabel) m_placeholderLabel->setVisible(empty);
    if (!empty) showInactiveText(text);
}

void CCEditBoxImplHost::placeTextField()
{
    if (!m_systemControl || !m_editBox) return;
    const CCRect2D local(CCPoint2D(), m_editBox->getContentSize());
    // Takes in the position, scale and anchor of the box and its ancestors, so callers must update
    // the box before they call this.
    const CCRect2D world = engine::affineApplyToRect(m_editBox->localToWorldTransform(), local);
    // The top-left corner, into surface pixels, then into the view's top-left coordinates.
    float x = world.getMinX(), y = world.getMaxY();
    engine::CCEGLViewProtocol* v = glView();
    const CCRect2D viewport = v ? v->viewportRect() : CCRect2D();
    x = x * scaleX() + viewport.origin.x;
    y = y * scaleY() + viewport.origin.y;
    float viewHeight = v ? v->frameSize().height : 0.0f;
    // The view's real height takes precedence over the protocol's frame size.
    if (engine::EAGLView* view = engine::EAGLView::sharedEGLView()) viewHeight = static_cast<float>(view->getHeight());
    // World y grows upwards and the view's y downwards, hence the subtraction. With a scale of 2,
    // no viewport offset and a view 960 high, a top edge at 300 becomes 600, then 960 - 600 = 360
    // before unretina.
    m_systemControl->setPosition(CCPoint2D(unretina(x), unretina(viewHeight - y)));
}

} // namespace engine::extension
