// The nine built-in shader programs, built once and handed out by key. The cache's dictionary
// holds the only reference of each program; nodes retain the ones they use.
#pragma once
#include <string>

#include "engine/core/CCObject.h"

namespace engine {

class CCDictionary;
class CCGLProgram;

// Keys of the built-in programs.
extern const char* const kShaderPositionTextureColor;
extern const char* const kShaderPositionTextureColorAlphaTest;
extern const char* const kShaderPositionColor;
extern const char* const kShaderPositionTexture;
extern const char* const kShaderPositionTextureUColor;
extern const char* const kShaderPositionTextureA8Color;
extern const char* const kShaderPositionUColor;
extern const char* const kShaderPositionLengthTextureColor;
extern const char* const kShaderGrey;

class CCShaderCache : public CCObject {
public:
    static constexpr int kBuiltinCount = 9;

    // Builds the cache and the nine programs on first use (needs a current GL context).
    static CCShaderCache* instance();
    // Releases the cache and every program no node still holds.
    static void purge();

    ~CCShaderCache() override;

    // The program under the key, or null.
    CCGLProgram* getProgram(const std::string& key) const;
    void loadBuiltinPrograms();
    // Kinds 0 to 8; any other kind does nothing.
    void buildBuiltinProgram(CCGLProgram* program, int kind);
    static const char* builtinKey(int kind);

private:
    CCShaderCache();
    CCDictionary* m_programs;
};

} // namespace engine
