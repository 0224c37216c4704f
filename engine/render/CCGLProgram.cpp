/*
 * Compiles and links a shader program and feeds its uniforms through a cache of last-sent bytes.
 * The order is initFromSources, bindAttribute, link, findBuiltinUniforms, then activate and
 * setBuiltinUniforms for drawing. Attribute locations take effect only at the link, and uniform
 * locations exist only after it. The setters write to whichever program GL has current, so this
 * one must be active first; otherwise the cache would record values that went elsewhere.
 */
#include "engine/render/CCGLProgram.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <uthash.h>

#include "engine/core/CCDirector.h"
#include "engine/core/CCLog.h"
#include "engine/render/CCGLStateCache.h"
#include "engine/render/CCMatrixStack.h"

// One cached uniform value, keyed by its location.
struct UniformCacheEntry {
    GLint location;
    size_t length;
    void* value;
    // Links the entry into the uthash table; the table lives inside its entries, so an entry must
    // be removed before it is freed.
    UT_hash_handle hh;
};

namespace engine {

namespace {

const char* const kUniformNames[CCGLProgram::kUniformCount] = {
    "CC_PMatrix", "CC_MVMatrix", "CC_MVPMatrix", "CC_Time", "CC_SinTime", "CC_CosTime", "CC_Random01", "CC_Texture0"};

// Put in front of every shader source. A uniform the shader does not use has location -1 after
// linking, and the setters skip it. CC_Texture0 is not declared here, so a shader that samples it
// declares it itself.
const char* const kUniformHeader =
    "uniform mat4 CC_PMatrix;\n"
    "uniform mat4 CC_MVMatrix;\n"
    "uniform mat4 CC_MVPMatrix;\n"
    "uniform vec4 CC_Time;\n"
    "uniform vec4 CC_SinTime;\n"
    "uniform vec4 CC_CosTime;\n"
    "uniform vec4 CC_Random01;\n"
    "//CC INCLUDES END\n\n";

// Frame time: frames drawn since start x the animation interval, so it follows frames, not the clock.
float frameTime() {
    // Without a director the time stands at 0. With one, 120 frames at an interval of 1/60 s give
    // 2.0.
    if (!CCDirector::hasInstance()) return 0.0f;
    CCDirector* director = CCDirector::instance();
    return static_cast<float>(director->getTotalFrames() * director->getAnimationInterval());
}

} // namespace

CCGLProgram::~CCGLProgram() {
    // link() zeroes both names, so these deletes matter only for a program that was never linked.
    if (m_vertexShader) glDeleteShader(m_vertexShader);
    if (m_fragmentShader) glDeleteShader(m_fragmentShader);
    if (m_program) glStateDeleteProgram(m_program);
    UniformCacheEntry* entry;
    UniformCacheEntry* tmp;
    // HASH_ITER keeps the next entry in tmp, which is why the current one can be freed inside the
    // loop.
    HASH_ITER(hh, m_uniformCache, entry, tmp) {
        HASH_DEL(m_uniformCache, entry);
        std::free(entry->value);
        std::free(entry);
    }
}

bool CCGLProgram::initFromSources(const char* vertexSource, const char* fragmentSource) {
    m_program = glCreateProgram();
    m_vertexShader = m_fragmentShader = 0;
    if (vertexSource && compileShader(&m_vertexShader, GL_VERTEX_SHADER, vertexSource))
        glAttachShader(m_program, m_vertexShader);
    if (fragmentSource && compileShader(&m_fragmentShader, GL_FRAGMENT_SHADER, fragmentSource))
        glAttachShader(m_program, m_fragmentShader);
    return true;
}

bool CCGLProgram::compileShader(GLuint* shader, GLenum kind, const char* source) {
    if (!source) return false;
    // GL joins the three strings in order. The precision line comes first because fragment shaders
    // in ES 2.0 have no default float precision, and the float uniforms of the header would not
    // compile without it.
    const char* parts[3] = {kind == GL_VERTEX_SHADER ? "precision highp float;\n" : "precision mediump float;\n",
                            kUniformHeader, source};
    *shader = glCreateShader(kind);
    // Null lengths tell GL that every part ends at its terminating zero.
    glShaderSource(*shader, 3, parts, nullptr);
    glCompileShader(*shader);
    GLint status = 0;
    glGetShaderiv(*shader, GL_COMPILE_STATUS, &status);
    if (status) return true;
    // The built-in sources must compile everywhere; a driver that refuses one cannot draw anything.
    GLint logLength = 0;
    glGetShaderiv(*shader, GL_INFO_LOG_LENGTH, &logLength);
    // An empty log still gets two zeroed bytes, so the message below prints a valid empty string.
    std::vector<char> log(static_cast<size_t>(logLength > 0 ? logLength : 1) + 1, 0);
    glGetShaderInfoLog(*shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    CCLog("Engine: %s shader does not compile: %s", kind == GL_VERTEX_SHADER ? "vertex" : "fragment", log.data());
    std::abort();
}

void CCGLProgram::bindAttribute(const char* name, GLuint location) {
    glBindAttribLocation(m_program, location, name);
}

bool CCGLProgram::link() {
    glLinkProgram(m_program);
    // A shader still attached is only marked for deletion; GL frees it together with the program.
    // Zeroing the names keeps the destructor from deleting them a second time.
    if (m_vertexShader) glDeleteShader(m_vertexShader);
    if (m_fragmentShader) glDeleteShader(m_fragmentShader);
    m_vertexShader = m_fragmentShader = 0;
    return true;
}

bool CCGLProgram::linked() const {
    GLint status = 0;
    // With no program the status stays 0, so the answer is false.
    if (m_program) glGetProgramiv(m_program, GL_LINK_STATUS, &status);
    return status != 0;
}

GLint CCGLProgram::uniformLocation(const char* name) const { return glGetUniformLocation(m_program, name); }

void CCGLProgram::findBuiltinUniforms() {
    for (int i = 0; i < kUniformCount; ++i) m_uniforms[i] = glGetUniformLocation(m_program, kUniformNames[i]);
    m_usesTime = m_uniforms[kUniformTime] != -1 || m_uniforms[kUniformSinTime] != -1 || m_uniforms[kUniformCosTime] != -1;
    // glUniform calls act on the current program, so it must be in use before the sampler is set.
    activate();
    // Unit 0 is where glStateBindTexture binds, so a program needs no sampler setup per draw.
    setUniformInt(m_uniforms[kUniformTexture0], 0);
}

void CCGLProgram::activate() { glStateUseProgram(m_program); }

// Call it with this program active and the matrix stacks in their final state for the draw, since
// the tops are read here. Matrices that have not changed since the last draw are stopped by the
// cache.
void CCGLProgram::setBuiltinUniforms() {
    CCMat4 projection, modelView, mvp;
    matrixStackGetTop(kMatrixModeProjection, &projection);
    matrixStackGetTop(kMatrixModeModelView, &modelView);
    mat4Multiply(&mvp, &projection, &modelView);
    setUniformMat4(m_uniforms[kUniformPMatrix], projection.mat, 1);
    setUniformMat4(m_uniforms[kUniformMVMatrix], modelView.mat, 1);
    setUniformMat4(m_uniforms[kUniformMVPMatrix], mvp.mat, 1);

    if (m_usesTime) {
        const float t = frameTime();
        // At t = 2 the vector is 0.2, 2, 4, 8: the same time at four speeds.
        setUniformVec4(m_uniforms[kUniformTime], t / 10.0f, t, t * 2.0f, t * 4.0f);
        setUniformVec4(m_uniforms[kUniformSinTime], t / 8.0f, t / 4.0f, t / 2.0f, std::sin(t));
        setUniformVec4(m_uniforms[kUniformCosTime], t / 8.0f, t / 4.0f, t / 2.0f, std::cos(t));
    }
    if (m_uniforms[kUniformRandom01] != -1) {
        // Divides by 2 to the 31st, which brings a 31-bit rand() result into the range 0 to 1;
        // 1073741824 becomes 0.5. The four numbers are drawn only for a program that uses the
        // uniform, so others leave the rand() sequence alone.
        const float scale = 1.0f / 2147483648.0f;
        const float x = static_cast<float>(std::rand()) * scale;
        const float y = static_cast<float>(std::rand()) * scale;
        const float z = static_cast<float>(std::rand()) * scale;
        const float w = static_cast<float>(std::rand()) * scale;
        setUniformVec4(m_uniforms[kUniformRandom01], x, y, z, w);
    }
}

// Returns whether the caller has to make the GL call. A negative location gives false, so setters
// can be called for uniforms the shader lacks. When memory runs out it gives true, so the value is
// still sent and only the saving is lost.
bool CCGLProgram::cacheUniformValue(GLint location, const void* bytes, size_t length) {
    if (location < 0) return false;
    UniformCacheEntry* entry = nullptr;
    HASH_FIND_INT(m_uniformCache, &location, entry);
    if (entry) {
        // The comparison is on raw bytes: 0.0 and -0.0 count as different and are sent again.
        if (entry->length == length && std::memcmp(entry->value, bytes, length) == 0) return false;
        // The length changes when an array is sent with another count, for example 2 vectors (32
        // bytes) after 1 (16 bytes).
        if (entry->length != length) {
            void* grown = std::realloc(entry->value, length);
            if (!grown) return true;  // keep the old bytes; the GL call still goes out
            entry->value = grown;
            entry->length = length;
        }
        std::memcpy(entry->value, bytes, length);
        return true;
    }
    entry = static_cast<UniformCacheEntry*>(std::calloc(1, sizeof(UniformCacheEntry)));
    if (!entry) return true;
    // malloc(0) may return null, which would look like a failure, so at least one byte is
    // requested.
    entry->value = std::malloc(length ? length : 1);
    if (!entry->value) {
        std::free(entry);
        return true;
    }
    entry->location = location;
    entry->length = length;
    std::memcpy(entry->value, bytes, length);
    // The table hashes the location field of the entry, so the field has to be set before this and
    // must not change afterwards.
    HASH_ADD_INT(m_uniformCache, location, entry);
    return true;
}

void CCGLProgram::setUniformInt(GLint location, GLint value) {
    if (cacheUniformValue(location, &value, sizeof value)) glUniform1i(location, value);
}

void CCGLProgram::setUniformFloat(GLint location, GLfloat value) {
    if (cacheUniformValue(location, &value, sizeof value)) glUniform1f(location, value);
}

void CCGLProgram::setUniformVec4(GLint location, GLfloat x, GLfloat y, GLfloat z, GLfloat w) {
    const GLfloat v[4] = {x, y, z, w};
    if (cacheUniformValue(location, v, sizeof v)) glUniform4f(location, x, y, z, w);
}

// The whole array is cached as one block under the given location: 3 vectors take 48 bytes, and a
// change in one of them sends all three.
void CCGLProgram::setUniformVec4Array(GLint location, const GLfloat* values, GLsizei count) {
    if (!values || count <= 0) return;
    if (cacheUniformValue(location, values, sizeof(GLfloat) * 4 * static_cast<size_t>(count)))
        glUniform4fv(location, count, values);
}

// Cached as one block like the vector array, 64 bytes per matrix. ES 2.0 accepts only GL_FALSE for
// transposing, so the values must be column by column.
void CCGLProgram::setUniformMat4(GLint location, const GLfloat* matrices, GLsizei count) {
    if (!matrices || count <= 0) return;
    if (cacheUniformValue(location, matrices, sizeof(GLfloat) * 16 * static_cast<size_t>(count)))
        glUniformMatrix4fv(location, count, GL_FALSE, matrices);
}

} // namespace engine
