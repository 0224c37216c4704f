/*
 * Builds the built-in shader programs once, on first use of the shared cache, and hands them out
 * by string key. A table pairs each key with its vertex and fragment sources and the attributes it
 * uses; its row number is the kind that the other methods take. The dictionary keeps the programs
 * until the cache is destroyed.
 */
#include "engine/render/CCShaderCache.h"

#include "engine/core/CCDictionary.h"
#include "engine/render/CCGLProgram.h"
#include "engine/render/CCGLStateCache.h"
#include "engine/render/CCShaders.h"

namespace engine {

const char* const kShaderPositionTextureColor = "ShaderPositionTextureColor";
const char* const kShaderPositionTextureColorAlphaTest = "ShaderPositionTextureColorAlphaTest";
const char* const kShaderPositionColor = "ShaderPositionColor";
const char* const kShaderPositionTexture = "ShaderPositionTexture";
const char* const kShaderPositionTextureUColor = "ShaderPositionTexture_uColor";
const char* const kShaderPositionTextureA8Color = "ShaderPositionTextureA8Color";
const char* const kShaderPositionUColor = "ShaderPosition_uColor";
const char* const kShaderPositionLengthTextureColor = "ShaderPositionLengthTextureColor";
const char* const kShaderGrey = "ShaderGrey";

namespace {

CCShaderCache* g_cache = nullptr;

// Separate bits, so that a table row can combine them.
enum AttribSet { kPos = 1, kColor = 2, kTex = 4 };

// Holds the addresses of the string pointers, not their values. The table therefore does not
// depend on those pointers being initialised first; they are read when a program is built.
struct BuiltinProgram {
    const char* const* key;
    const char* const* vertex;
    const char* const* fragment;
    int attributes;
};

// Needs kBuiltinCount full rows: a missing one would be filled with null pointers, which loading
// would dereference.
const BuiltinProgram kBuiltins[CCShaderCache::kBuiltinCount] = {
    {&kShaderPositionTextureColor, &kShaderPositionTextureColorVert, &kShaderPositionTextureColorFrag, kPos | kColor | kTex},
    {&kShaderPositionTextureColorAlphaTest, &kShaderPositionTextureColorVert, &kShaderPositionTextureColorAlphaTestFrag,
     kPos | kColor | kTex},
    {&kShaderPositionColor, &kShaderPositionColorVert, &kShaderPositionColorFrag, kPos | kColor},
    {&kShaderPositionTexture, &kShaderPositionTextureVert, &kShaderPositionTextureFrag, kPos | kTex},
    {&kShaderPositionTextureUColor, &kShaderPositionTextureUColorVert, &kShaderPositionTextureUColorFrag, kPos | kTex},
    {&kShaderPositionTextureA8Color, &kShaderPositionTextureA8ColorVert, &kShaderPositionTextureA8ColorFrag,
     kPos | kColor | kTex},
    {&kShaderPositionUColor, &kShaderPositionUColorVert, &kShaderPositionUColorFrag, kPos},
    {&kShaderPositionLengthTextureColor, &kShaderPositionLengthTextureColorVert, &kShaderPositionLengthTextureColorFrag,
     kPos | kColor | kTex},
    {&kShaderGrey, &kShaderPositionTextureColorVert, &kShaderGreyFrag, kPos | kColor | kTex},
};

} // namespace

CCShaderCache* CCShaderCache::instance() {
    if (!g_cache) {
        // The global is set before loading, so a call to instance() during the load finds this
        // object instead of creating another.
        g_cache = new CCShaderCache();
        g_cache->loadBuiltinPrograms();
    }
    return g_cache;
}

void CCShaderCache::purge() { CC_SAFE_RELEASE_NULL(g_cache); }

CCShaderCache::CCShaderCache() : m_programs(new CCDictionary()) {}

CCShaderCache::~CCShaderCache() {
    m_programs->release();
    // Covers a last release that did not come through purge, so that instance() cannot return a
    // destroyed cache.
    if (g_cache == this) g_cache = nullptr;
}

// Null for an unknown key, as dynamic_cast passes null through, and also for an entry of another
// type.
CCGLProgram* CCShaderCache::getProgram(const std::string& key) const {
    return dynamic_cast<CCGLProgram*>(m_programs->objectForKey(key));
}

const char* CCShaderCache::builtinKey(int kind) {
    return kind >= 0 && kind < kBuiltinCount ? *kBuiltins[kind].key : nullptr;
}

void CCShaderCache::loadBuiltinPrograms() {
    for (int kind = 0; kind < kBuiltinCount; ++kind) {
        CCGLProgram* program = new CCGLProgram();
        buildBuiltinProgram(program, kind);
        m_programs->setObject(program, std::string(*kBuiltins[kind].key));
        program->release();
    }
}

// Ignores a null program or a kind outside the table.
void CCShaderCache::buildBuiltinProgram(CCGLProgram* program, int kind) {
    if (!program || kind < 0 || kind >= kBuiltinCount) return;
    const BuiltinProgram& b = kBuiltins[kind];
    program->initFromSources(*b.vertex, *b.fragment);
    // Attribute locations take effect only at the next link, so they are bound before it. Uniform
    // locations exist only in a linked program, so they are looked up after it.
    if (b.attributes & kPos) program->bindAttribute("a_position", kVertexAttribPosition);
    if (b.attributes & kColor) program->bindAttribute("a_color", kVertexAttribColor);
    if (b.attributes & kTex) program->bindAttribute("a_texCoord", kVertexAttribTexCoords);
    program->link();
    program->findBuiltinUniforms();
}

} // namespace engine
