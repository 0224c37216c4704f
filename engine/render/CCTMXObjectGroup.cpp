/*
 * Holds the properties and objects of one group as counted references and looks entries up by
 * name. A group starts with an empty dictionary and array; a setter may replace either, even with
 * null, so both lookups test for that first.
 */
#include "engine/render/CCTMXObjectGroup.h"

#include "engine/core/CCArray.h"
#include "engine/core/CCDictionary.h"
#include "engine/core/CCString.h"

namespace engine {

CCTMXObjectGroup::CCTMXObjectGroup() {
    m_properties = new CCDictionary();
    m_objects = new CCArray(4);
}

CCTMXObjectGroup::~CCTMXObjectGroup() {
    CC_SAFE_RELEASE(m_properties);
    CC_SAFE_RELEASE(m_objects);
}

void CCTMXObjectGroup::setProperties(CCDictionary* properties) {
    CC_SAFE_RETAIN(properties);
    CC_SAFE_RELEASE(m_properties);
    m_properties = properties;
}

void CCTMXObjectGroup::setObjects(CCArray* objects) {
    // Retaining first keeps the array alive when the one already held is set again.
    CC_SAFE_RETAIN(objects);
    CC_SAFE_RELEASE(m_objects);
    m_objects = objects;
}

CCString* CCTMXObjectGroup::propertyNamed(const std::string& name) const {
    return m_properties ? dynamic_cast<CCString*>(m_properties->objectForKey(name)) : nullptr;
}

CCDictionary* CCTMXObjectGroup::objectNamed(const std::string& name) const {
    if (!m_objects) return nullptr;
    for (CCObject* o : *m_objects) {
        auto* object = dynamic_cast<CCDictionary*>(o);
        // Entries that are not dictionaries, or have no text name, are passed over.
        if (!object) continue;
        auto* value = dynamic_cast<CCString*>(object->objectForKey("name"));
        if (value && value->getString() == name) return object;
    }
    return nullptr;
}

} // namespace engine
