/*
 * Parses a whole document with tinyxml2, then walks it with a visitor that forwards elements and
 * text to the delegator. Files are read into memory and take the same path as buffers.
 */
#include "engine/render/CCSaxReader.h"

#include <vector>

#include "engine/render/CCFileUtils.h"

namespace engine {

bool XmlSaxHander::VisitEnter(const tinyxml2::XMLElement& element, const tinyxml2::XMLAttribute* first) {
    std::vector<const char*> attributes;
    for (const tinyxml2::XMLAttribute* a = first; a; a = a->Next()) {
        attributes.push_back(a->Name());
        attributes.push_back(a->Value());
    }
    // The delegator gets no count, so the null entry is its only end mark. The array lives only
    // for the duration of the call.
    attributes.push_back(nullptr);
    if (m_delegator) m_delegator->startElement(element.Name(), attributes.data());
    return true;
}

bool XmlSaxHander::VisitExit(const tinyxml2::XMLElement& element) {
    if (m_delegator) m_delegator->endElement(element.Name());
    return true;
}

bool XmlSaxHander::Visit(const tinyxml2::XMLText& text) {
    const char* value = text.Value();
    if (m_delegator && value) m_delegator->textElement(value, static_cast<int>(std::char_traits<char>::length(value)));
    return true;
}

bool CCSaxReader::init(const char*) { return true; }

bool CCSaxReader::parseFile(const std::string& file) {
    m_xmlError.clear();
    unsigned long size = 0;
    unsigned char* bytes = CCFileUtils::instance()->readWholeFile(file, "rt", &size);
    if (!bytes || size == 0) {
        delete[] bytes;
        return false;
    }
    const bool ok = parseBuffer(reinterpret_cast<const char*>(bytes), size);
    delete[] bytes;
    return ok;
}

bool CCSaxReader::parseBuffer(const char* bytes, size_t length) {
    m_xmlError.clear();
    if (!bytes || length == 0) return false;
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    document.Parse(bytes, length);
    if (document.Error()) m_xmlError = document.ErrorStr();
    XmlSaxHander handler(m_delegator);
    // The visitor's callbacks all return true, so a parse error shows up in m_xmlError, not in
    // this result.
    return document.Accept(&handler);
}

} // namespace engine
