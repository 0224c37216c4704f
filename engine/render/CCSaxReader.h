// Event-driven XML reading over tinyxml2: the document is parsed whole, then walked, and every
// element start, element end and text node is handed to a delegator in document order.
// Main thread only.
#pragma once
#include <cstddef>
#include <string>

#include <tinyxml2.h>

namespace engine {

// Receives the events of one document. The attribute list is name, value, name, value, ...,
// ended by a null entry.
class CCSAXDelegator {
public:
    virtual ~CCSAXDelegator() = default;
    virtual void startElement(const char* name, const char** attributes) = 0;
    virtual void endElement(const char* name) = 0;
    virtual void textElement(const char* text, int length) = 0;
};

// Walks a tinyxml2 document and turns it into delegator events.
class XmlSaxHander : public tinyxml2::XMLVisitor {
public:
    explicit XmlSaxHander(CCSAXDelegator* delegator) : m_delegator(delegator) {}
    ~XmlSaxHander() override = default;

    bool VisitEnter(const tinyxml2::XMLDocument&) override { return true; }
    bool VisitExit(const tinyxml2::XMLDocument&) override { return true; }
    bool VisitEnter(const tinyxml2::XMLElement& element, const tinyxml2::XMLAttribute* first) override;
    bool VisitExit(const tinyxml2::XMLElement& element) override;
    bool Visit(const tinyxml2::XMLDeclaration&) override { return true; }
    bool Visit(const tinyxml2::XMLText& text) override;
    bool Visit(const tinyxml2::XMLComment&) override { return true; }
    bool Visit(const tinyxml2::XMLUnknown&) override { return true; }

private:
    CCSAXDelegator* m_delegator;
};

class CCSaxReader {
public:
    CCSaxReader() = default;
    // The encoding is ignored; documents are read as UTF-8.
    bool init(const char* encoding);
    void setDelegator(CCSAXDelegator* delegator) { m_delegator = delegator; }

    // False for a missing or empty file.
    bool parseFile(const std::string& file);
    // A malformed document is walked as far as it was parsed.
    bool parseBuffer(const char* bytes, size_t length);
    // Why the last document did not parse as XML; empty when it did (or was never parsed).
    const std::string& xmlError() const { return m_xmlError; }

private:
    CCSAXDelegator* m_delegator = nullptr;
    std::string m_xmlError;
};

} // namespace engine
