#include "engine/extensions/EditBoxTextField.h"

#include <algorithm>
#include <vector>

#include "engine/render/CCLabelTTF.h"

namespace engine::extension {

namespace {
// Every live field, so a field taking the keyboard can take it from another. Never freed: a
// field may go during the process's exit, after function statics are gone.
std::vector<EditBoxTextField*>& liveFields()
{
    static auto* fields = new std::vector<EditBoxTextField*>();
    return *fields;
}

// Bytes of the UTF-8 sequence led by `lead` (a stray byte counts as one).
size_t sequenceLength(unsigned char lead)
{
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

struct Char {
    size_t offset, bytes, units;
};

std::vector<Char> characters(const std::string& s)
{
    std::vector<Char> out;
    for (size_t i = 0; i < s.size();) {
        const size_t n = std::min(sequenceLength(static_cast<unsigned char>(s[i])), s.size() - i);
        // Four-byte sequences lie outside the basic plane: a surrogate pair in UTF-16.
        out.push_back({i, n, n == 4 ? 2u : 1u});
        i += n;
    }
    return out;
}

// Byte offset of a UTF-16 position; false when it falls inside a pair or beyond the text.
bool byteOffset(const std::vector<Char>& chars, size_t units, size_t textBytes, size_t& out)
{
    size_t u = 0;
    for (const Char& c : chars) {
        if (u == units) {
            out = c.offset;
            return true;
        }
        if (u > units) return false;
        u += c.units;
    }
    if (u != units) return false;
    out = textBytes;
    return true;
}
} // namespace

size_t EditBoxTextField::utf16Length(const std::string& utf8)
{
    size_t units = 0;
    for (const Char& c : characters(utf8)) units += c.units;
    return units;
}

EditBoxTextField* EditBoxTextField::currentFirstResponder()
{
    for (EditBoxTextField* f : liveFields())
        if (f->m_firstResponder) return f;
    return nullptr;
}

EditBoxTextField::EditBoxTextField(const engine::CCRect2D& frame) : m_frame(frame)
{
    m_label = engine::CCLabelTTF::create("", "Helvetica", 12);
    m_label->retain();
    m_label->setAnchorPoint(engine::CCPoint2D(0.0f, 0.5f));
    m_label->setVisible(false);
    liveFields().push_back(this);
    if (engine::EAGLView* view = engine::EAGLView::sharedEGLView()) view->addTextField(this);
}

EditBoxTextField::~EditBoxTextField()
{
    m_delegate = nullptr;
    if (m_firstResponder) dropFirstResponder(true);
    if (engine::EAGLView* view = engine::EAGLView::sharedEGLView()) view->removeTextField(this);
    auto& fields = liveFields();
    fields.erase(std::remove(fields.begin(), fields.end(), this), fields.end());
    if (m_label) {
        m_label->removeFromParent(true);
        m_label->release();
    }
}

bool EditBoxTextField::becomeFirstResponder()
{
    if (m_firstResponder) return true;
    if (m_delegate && !m_delegate->textFieldShouldBeginEditing(this)) return false;
    EditBoxTextField* other = currentFirstResponder();
    if (other && other != this) {
        // The other field ends its editing as usual; it may refuse to let go.
        if (other->m_delegate && !other->m_delegate->textFieldShouldEndEditing(other)) return false;
        other->dropFirstResponder(false);
    }
    m_firstResponder = true;
    if (engine::EAGLView* view = engine::EAGLView::sharedEGLView()) {
        // A field added before the view existed joins it now.
        view->addTextField(this);
        view->setKeyboardOpen(true);
    }
    return true;
}

bool EditBoxTextField::resignFirstResponder()
{
    // A delegate that closes the keyboard again while it is told of the end is not asked twice.
    if (!m_firstResponder || m_resigning) return false;
    m_resigning = true;
    const bool agreed = !m_delegate || m_delegate->textFieldShouldEndEditing(this);
    m_resigning = false;
    if (!agreed) return false;
    dropFirstResponder(true);
    return true;
}

void EditBoxTextField::dropFirstResponder(bool closeKeyboard)
{
    m_firstResponder = false;
    if (!closeKeyboard) return;
    if (engine::EAGLView* view = engine::EAGLView::sharedEGLView()) view->setKeyboardOpen(false);
}

void EditBoxTextField::insertText(const std::string& utf8)
{
    if (utf8 == "\n") {
        if (m_delegate) m_delegate->textFieldShouldReturn(this);
        return;
    }
    // One line: line breaks inside typed or pasted text are dropped.
    std::string text;
    for (char c : utf8)
        if (c != '\n' && c != '\r') text += c;
    if (text.empty()) return;
    replaceCharacters(utf16Length(m_text), 0, text);
}

void EditBoxTextField::deleteBackward()
{
    const std::vector<Char> chars = characters(m_text);
    if (chars.empty()) return;
    replaceCharacters(utf16Length(m_text) - chars.back().units, chars.back().units, "");
}

bool EditBoxTextField::replaceCharacters(size_t location, size_t length, const std::string& replacement)
{
    const std::vector<Char> chars = characters(m_text);
    size_t from = 0, to = 0;
    if (!byteOffset(chars, location, m_text.size(), from) || !byteOffset(chars, location + length, m_text.size(), to))
        return false;
    if (m_delegate && !m_delegate->shouldChangeCharacters(this, location, length, replacement)) return false;
    m_text.replace(from, to - from, replacement);
    refreshLabel();
    if (m_delegate) m_delegate->textChanged(this);
    return true;
}

void EditBoxTextField::setText(const std::string& text)
{
    m_text = text;
    refreshLabel();
}

void EditBoxTextField::setPlaceholder(const std::string& text)
{
    m_placeholder = text;
    refreshLabel();
}

void EditBoxTextField::setHidden(bool hidden)
{
    m_hidden = hidden;
    refreshLabel();
}

void EditBoxTextField::setFont(const std::string& name, float pointSize)
{
    m_fontName = name;
    m_fontSize = pointSize;
    refreshLabel();
}

void EditBoxTextField::setTextColor(const engine::CCColorRGB8& color)
{
    m_textColor = color;
    refreshLabel();
}

void EditBoxTextField::setSecureTextEntry(bool secure)
{
    m_secure = secure;
    refreshLabel();
}

void EditBoxTextField::setLabelWidth(float width)
{
    m_labelWidth = width;
    refreshLabel();
}

void EditBoxTextField::refreshLabel()
{
    if (!m_label) return;
    m_label->setVisible(!m_hidden);
    if (m_hidden) return;
    if (!m_fontName.empty()) m_label->setFontName(m_fontName.c_str());
    if (m_fontSize > 0.0f) m_label->setFontSize(m_fontSize);
    std::string shown;
    if (m_text.empty()) {
        shown = m_placeholder;
        m_label->setColor(kPlaceholderColor);
    } else {
        if (m_secure) {
            for (size_t i = 0, n = characters(m_text).size(); i < n; ++i) shown += kSecureBullet;
        } else {
            shown = m_text;
        }
        m_label->setColor(m_textColor);
    }
    m_label->setString(shown.c_str());
    // Scrolled to the end: a text wider than the field shows its last part.
    const engine::CCSize2D size = m_label->getContentSize();
    if (m_labelWidth > 0.0f && size.width > m_labelWidth && !m_text.empty())
        m_label->setTextureRect(engine::CCRect2D(size.width - m_labelWidth, 0, m_labelWidth, size.height));
}

} // namespace engine::extension
