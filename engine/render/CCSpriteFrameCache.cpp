/*
 * Turns sprite sheet dictionaries into frames and keeps them by name in one shared cache. Loading
 * a file goes from the property list to its format, then its texture, then a frame for each usable
 * entry whose name is not yet taken. Aliases are kept in a separate dictionary as names, not
 * frames, and are resolved at lookup. The set of loaded sheets makes a repeated load return early,
 * and a sheet is entered there after its texture has loaded.
 */
#include "engine/render/CCSpriteFrameCache.h"

#include <cstdlib>
#include <vector>

#include "engine/core/CCArray.h"
#include "engine/core/CCDictionary.h"
#include "engine/core/CCGeometry.h"
#include "engine/core/CCLog.h"
#include "engine/core/CCString.h"
#include "engine/render/CCFileUtils.h"
#include "engine/render/CCSpriteFrame.h"
#include "engine/render/CCTextureCache.h"

namespace engine {

namespace {

CCSpriteFrameCache* g_frameCache = nullptr;

// Gives null for a null dictionary, an absent key or a value of another type, so callers need a
// single test.
CCDictionary* dictionaryUnder(CCDictionary* dictionary, const char* key)
{
    return dictionary ? dynamic_cast<CCDictionary*>(dictionary->objectForKey(key)) : nullptr;
}

// "format" of "metadata"; 0 when there is no metadata.
int sheetFormat(CCDictionary* sheet)
{
    CCDictionary* metadata = dictionaryUnder(sheet, "metadata");
    return metadata ? metadata->stringForKey("format")->intValue() : 0;
}

const char* text(CCDictionary* frame, const char* key) { return frame->stringForKey(key)->getCString(); }
float number(CCDictionary* frame, const char* key) { return frame->stringForKey(key)->floatValue(); }

// Widened before the sign is dropped: the absolute value of the most negative int does not fit.
float absoluteInteger(CCDictionary* frame, const char* key)
{
    // An original width of -64 is read as 64.
    return static_cast<float>(std::llabs(static_cast<long long>(frame->stringForKey(key)->intValue())));
}

// A new frame (reference count 1) from one frame dictionary of the format.
CCSpriteFrame* frameFromDictionary(CCDictionary* frame, int format, CCTexture2D* texture)
{
    CCSpriteFrame* result = new CCSpriteFrame();
    // Format 0 has a separate key for each number, while the later formats pack rectangles, points
    // and sizes into strings. Format 0 has no rotation here.
    if (format == 0) {
        const CCRect2D rect(number(frame, "x"), number(frame, "y"), number(frame, "width"), number(frame, "height"));
        const CCPoint2D offset(number(frame, "offsetX"), number(frame, "offsetY"));
        const CCSize2D untrimmed(absoluteInteger(frame, "originalWidth"), absoluteInteger(frame, "originalHeight"));
        result->initWithTexture(texture, rect, false, offset, untrimmed);
    } else if (format == 1 || format == 2) {
        const CCRect2D rect = rectFromString(text(frame, "frame"));
        // The "rotated" key is looked at for format 2 alone; frames of format 1 are upright.
        const bool rotated = format == 2 && frame->stringForKey("rotated")->boolValue();
        const CCPoint2D offset = pointFromString(text(frame, "offset"));
        const CCSize2D untrimmed = sizeFromString(text(frame, "sourceSize"));
        result->initWithTexture(texture, rect, rotated, offset, untrimmed);
        // The visible area comes with y from the top; frames keep it from the bottom.
        CCRect2D visible = rectFromString(text(frame, "sourceColorRect"));
        // With an untrimmed height of 100, a visible area 60 high that starts 10 from the top gets
        // y = 100 - 10 - 60 = 30 from the bottom. It is set after initWithTexture, which clears
        // the colour rectangle.
        visible.origin.y = untrimmed.height - visible.origin.y - visible.size.height;
        result->setColorRect(visible);
    } else {
        // This branch takes whatever number is left, so callers must reject formats outside 0 to 3
        // first. The size comes from "spriteSize"; "textureRect" supplies just the origin. The
        // colour rectangle stays zero.
        const CCSize2D size = sizeFromString(text(frame, "spriteSize"));
        const CCPoint2D offset = pointFromString(text(frame, "spriteOffset"));
        const CCSize2D untrimmed = sizeFromString(text(frame, "spriteSourceSize"));
        const CCRect2D textureRect = rectFromString(text(frame, "textureRect"));
        const bool rotated = frame->stringForKey("textureRotated")->boolValue();
        result->initWithTexture(texture, CCRect2D(textureRect.origin, size), rotated, offset, untrimmed);
    }
    return result;
}

// The texture of a sheet: "textureFileName" beside the list, else the list's name with ".png".
std::string sheetTextureName(CCDictionary* sheet, const std::string& plist)
{
    CCDictionary* metadata = dictionaryUnder(sheet, "metadata");
    if (metadata) {
        const std::string file = metadata->stringForKey("textureFileName")->getString();
        if (!file.empty()) return CCFileUtils::instance()->pathBesideFile(file, plist);
    }
    // Only a dot in the file part starts the extension ("ipad.v2/sheet" has none).
    const size_t slash = plist.rfind('/');
    const size_t dot = plist.rfind('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    // "ui/hero.plist" gives "ui/hero.png". In "ipad.v2/sheet" the last dot comes before the slash,
    // so nothing is cut and the result is "ipad.v2/sheet.png".
    return (hasExtension ? plist.substr(0, dot) : plist) + ".png";
}

} // namespace

CCSpriteFrameCache* CCSpriteFrameCache::instance()
{
    if (!g_frameCache) g_frameCache = new CCSpriteFrameCache();
    return g_frameCache;
}

// Drops the cache's own reference and clears the pointer. A cache retained elsewhere lives on, but
// instance() no longer returns it.
void CCSpriteFrameCache::purge() { CC_SAFE_RELEASE_NULL(g_frameCache); }

CCSpriteFrameCache::CCSpriteFrameCache()
    : m_framesByName(new CCDictionary())
    , m_aliases(new CCDictionary())
{
}

CCSpriteFrameCache::~CCSpriteFrameCache()
{
    m_framesByName->release();
    m_aliases->release();
    // A cache retained past purge may be destroyed after a new one was made; the comparison keeps
    // it from clearing the pointer to the newer cache.
    if (g_frameCache == this) g_frameCache = nullptr;
}

void CCSpriteFrameCache::addFramesFromFile(const std::string& plist)
{
    // The name is compared as given, so another spelling of the same path is read again; frames
    // already held are then skipped one by one.
    if (m_loadedSheets.count(plist)) return;
    CCFileUtils* files = CCFileUtils::instance();
    CCDictionary* sheet = CCDictionary::loadFromFile(files->resolvePath(plist).c_str());
    if (!sheet) return;
    if (!dictionaryUnder(sheet, "frames")) {
        // Nothing to add: no texture is loaded for it and the name stays unrecorded.
        CCLog("Engine: sprite sheet '%s' has no frames (missing or not a property list)", plist.c_str());
        sheet->release();
        return;
    }
    const int format = sheetFormat(sheet);
    // Checked before the texture is loaded, so an unreadable sheet does not bring one in. The
    // dictionary belongs to this method, and each exit after a successful load releases it.
    if (format < 0 || format > 3) {
        CCLog("Engine: sprite sheet '%s' has format %d; formats 0 to 3 are read", plist.c_str(), format);
        sheet->release();
        return;
    }
    const std::string textureName = sheetTextureName(sheet, plist);
    CCTexture2D* texture = CCTextureCache::instance()->loadTexture(textureName);
    if (texture) {
        addFramesFromDictionary(sheet, texture);
        // Recorded only when the texture loaded, so a failed sheet can be tried again by a later
        // call.
        m_loadedSheets.insert(plist);
    } else {
        CCLog("Engine: sprite sheet '%s' not loaded: its texture '%s' does not load", plist.c_str(),
              textureName.c_str());
    }
    sheet->release();
}

void CCSpriteFrameCache::addFramesFromDictionary(CCDictionary* sheet, CCTexture2D* texture)
{
    ENGINE_CHECK(texture, "addFramesFromDictionary: no texture; load the sheet's texture first");
    CCDictionary* frames = dictionaryUnder(sheet, "frames");
    // The loop below uses entries by string key, so a dictionary with another kind of key is
    // passed over.
    if (!frames || frames->keyKind() != CCDictionary::kKeyString) return;
    const int format = sheetFormat(sheet);
    // Repeated here because this method can be called without addFramesFromFile, and
    // frameFromDictionary would read an unknown format as 3.
    if (format < 0 || format > 3) {
        CCLog("Engine: sprite sheet of format %d skipped; formats 0 to 3 are read", format);
        return;
    }
    for (CCDictionaryEntry* entry = frames->firstEntry(); entry; entry = entry->next()) {
        const std::string name = entry->getStrKey();
        // Skipping comes before the aliases are read, so a duplicate frame adds no aliases either.
        if (m_framesByName->objectForKey(name)) continue;  // the first sheet loaded wins
        CCDictionary* frameDictionary = dynamic_cast<CCDictionary*>(entry->getObject());
        if (!frameDictionary) {
            CCLog("Engine: sprite frame '%s' is not a dictionary; skipped", name.c_str());
            continue;
        }
        if (format == 3) {
            if (CCArray* aliases = dynamic_cast<CCArray*>(frameDictionary->objectForKey("aliases"))) {
                for (CCObject* object : *aliases) {
                    CCString* alias = dynamic_cast<CCString*>(object);
                    // The alias is the key and the frame's name the value. If "hero_idle" lists
                    // the alias "hero", getFrame("hero") finds "hero_idle" and then its frame.
                    // Storing the name lets the alias work again after the frame is removed and
                    // reloaded.
                    if (alias) m_aliases->setObject(CCString::create(name), alias->getString());
                }
            }
        }
        CCSpriteFrame* frame = frameFromDictionary(frameDictionary, format, texture);
        m_framesByName->setObject(frame, name);
        // Gives up the reference from creation; the dictionary's own keeps the frame.
        frame->release();
    }
}

void CCSpriteFrameCache::removeFramesFromFile(const std::string& plist)
{
    // The list is read again because the cache records just the sheet's name, not which frames
    // came from it.
    CCDictionary* sheet = CCDictionary::loadFromFile(CCFileUtils::instance()->resolvePath(plist).c_str());
    if (sheet) {
        removeFramesFromDictionary(sheet);
        sheet->release();
    }
    // Forgotten even if the list could not be read, so the next addFramesFromFile reads the sheet
    // afresh. In that case its frames stay in the cache.
    m_loadedSheets.erase(plist);
}

// Goes by name alone, so a frame that another sheet supplied under the same name is removed too.
// The record of loaded sheets is not changed here; removeFramesFromFile does that.
void CCSpriteFrameCache::removeFramesFromDictionary(CCDictionary* sheet)
{
    CCDictionary* frames = dictionaryUnder(sheet, "frames");
    if (!frames || frames->keyKind() != CCDictionary::kKeyString) return;
    // Names are gathered first and removed afterwards, so nothing is removed while the entries are
    // being followed.
    std::vector<std::string> held;
    for (CCDictionaryEntry* entry = frames->firstEntry(); entry; entry = entry->next())
        if (m_framesByName->objectForKey(entry->getStrKey())) held.push_back(entry->getStrKey());
    for (const std::string& name : held) m_framesByName->removeObjectForKey(name);
}

CCSpriteFrame* CCSpriteFrameCache::getFrame(const std::string& name) const
{
    // A real frame name takes precedence over an alias of the same name. Aliases are followed one
    // step: the target is looked up among frames, not among aliases, and gives null once its frame
    // has been removed.
    if (CCSpriteFrame* frame = dynamic_cast<CCSpriteFrame*>(m_framesByName->objectForKey(name))) return frame;
    if (CCString* target = dynamic_cast<CCString*>(m_aliases->objectForKey(name)))
        return dynamic_cast<CCSpriteFrame*>(m_framesByName->objectForKey(target->getString()));
    return nullptr;
}

} // namespace engine
