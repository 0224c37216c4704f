// The process-wide registry of sprite frames by name, filled from sprite sheets: property lists
// of format 0 to 3 over one texture. A sheet loads once per name as the caller gave it; when two
// sheets hold the same frame name the first loaded wins. Format 3 sheets add aliases. Main thread only.
#pragma once
#include <set>
#include <string>

#include "engine/core/CCObject.h"

namespace engine {

class CCDictionary;
class CCSpriteFrame;
class CCTexture2D;

class CCSpriteFrameCache : public CCObject {
public:
    static CCSpriteFrameCache* instance();
    // Releases the cache and the frames only it holds; the next instance() is a new, empty one.
    static void purge();

    ~CCSpriteFrameCache() override;

    // Reads the property list and its texture ("metadata"/"textureFileName" beside the list, or the
    // list's name with ".png"); adds its frames and records the name. A list without frames, a
    // texture that does not load or an unknown format adds nothing and records nothing.
    void addFramesFromFile(const std::string& plist);
    // Adds the frames of a sheet already read, over the texture (null adds nothing).
    void addFramesFromDictionary(CCDictionary* sheet, CCTexture2D* texture);
    // Removes every frame whose name the list holds, and forgets the list. Aliases stay.
    void removeFramesFromFile(const std::string& plist);
    void removeFramesFromDictionary(CCDictionary* sheet);
    // The frame of the name, or of the frame name an alias maps to; null when there is none.
    CCSpriteFrame* getFrame(const std::string& name) const;

    bool isSheetLoaded(const std::string& plist) const { return m_loadedSheets.count(plist) != 0; }
    CCDictionary* frames() const { return m_framesByName; }
    CCDictionary* aliases() const { return m_aliases; }

private:
    CCSpriteFrameCache();

    CCDictionary* m_framesByName;
    CCDictionary* m_aliases;
    std::set<std::string> m_loadedSheets;
};

} // namespace engine
