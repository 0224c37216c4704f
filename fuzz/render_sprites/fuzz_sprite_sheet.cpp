// Sprite-sheet loader: any property list adds frames or nothing, its names and aliases look up,
// copy and remove cleanly, never a crash or a leak. No GL: the frames share an empty texture.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/CCArray.h"
#include "engine/core/CCAutoreleasePoolStack.h"
#include "engine/core/CCDictionary.h"
#include "engine/core/CCString.h"
#include "engine/render/CCPlist.h"
#include "engine/render/CCSpriteFrame.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "engine/render/CCTexture2D.h"

using namespace engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CCObject* root = plistParse(reinterpret_cast<const char*>(data), size);
    CCDictionary* sheet = dynamic_cast<CCDictionary*>(root);
    if (sheet) {
        CCTexture2D* texture = new CCTexture2D();
        CCSpriteFrameCache* cache = CCSpriteFrameCache::instance();
        cache->addFramesFromDictionary(sheet, texture);
        // Every name the cache now knows, directly or as an alias.
        std::vector<std::string> names;
        for (CCDictionaryEntry* e = cache->frames()->firstEntry(); e; e = e->next()) names.push_back(e->getStrKey());
        for (CCDictionaryEntry* e = cache->aliases()->firstEntry(); e; e = e->next()) names.push_back(e->getStrKey());
        for (const std::string& name : names) {
            if (CCSpriteFrame* frame = cache->getFrame(name)) {
                CCObject* copy = frame->copy();
                copy->release();
            }
        }
        // Loading the same sheet again adds nothing; removing it takes its frames.
        cache->addFramesFromDictionary(sheet, texture);
        cache->removeFramesFromDictionary(sheet);
        for (const std::string& name : names) cache->getFrame(name);
        CCSpriteFrameCache::purge();
        texture->release();
    }
    if (root) root->release();
    CCAutoreleasePoolStack::instance()->pop();
    return 0;
}
