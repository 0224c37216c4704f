// Payload of "Request Save" and "Request Load": the save document and its root element "DetectiveSave".
// Neither is owned; listeners find or create their own element under the root.
#pragma once
#include "game/foundation/IEventData.h"

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
} // namespace tinyxml2

class RequestSaveData : public IEventData {
public:
    RequestSaveData(tinyxml2::XMLElement* root, tinyxml2::XMLDocument* document) : root_(root), document_(document) {}

    tinyxml2::XMLElement* getRoot() const { return root_; }
    tinyxml2::XMLDocument* getDocument() const { return document_; }

private:
    tinyxml2::XMLElement* root_;
    tinyxml2::XMLDocument* document_;
};
