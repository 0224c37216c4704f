// One object group of a TMX map: its pixel offset, its properties and its objects, each object a
// CCDictionary of texts ("name", "type", "x", "y", "width", "height", "gid", optional "points").
#pragma once
#include <string>

#include "engine/core/CCGeometry.h"
#include "engine/core/CCObject.h"

namespace engine {

class CCArray;
class CCDictionary;
class CCString;

class CCTMXObjectGroup : public CCObject {
public:
    CCTMXObjectGroup();
    ~CCTMXObjectGroup() override;

    virtual const CCPoint2D& positionOffset() const { return m_positionOffset; }
    virtual void setPositionOffset(const CCPoint2D& offset) { m_positionOffset = offset; }
    virtual CCDictionary* properties() const { return m_properties; }
    // Retains the new dictionary, then releases the old one.
    virtual void setProperties(CCDictionary* properties);
    virtual CCArray* objects() const { return m_objects; }
    virtual void setObjects(CCArray* objects);

    const std::string& groupName() const { return m_groupName; }
    void setGroupName(const std::string& name) { m_groupName = name; }
    // The group property of that name, or null.
    CCString* propertyNamed(const std::string& name) const;
    // The first object whose "name" is that text, or null.
    CCDictionary* objectNamed(const std::string& name) const;

private:
    CCPoint2D m_positionOffset;
    CCDictionary* m_properties = nullptr;
    CCArray* m_objects = nullptr;
    std::string m_groupName;
};

} // namespace engine
