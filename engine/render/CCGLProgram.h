// A GL shader program with the engine's built-in uniforms (matrices, time, random) refreshed
// before each draw, and a per-location cache of the last value sent so repeated values cost no
// GL call. Main thread only.
#pragma once
#include <GLES2/gl2.h>
#include <cstddef>
#include <cstdint>

#include "engine/core/CCObject.h"

struct UniformCacheEntry;

namespace engine {

class CCGLProgram : public CCObject {
public:
    enum BuiltinUniform {
        kUniformPMatrix,
        kUniformMVMatrix,
        kUniformMVPMatrix,
        kUniformTime,
        kUniformSinTime,
        kUniformCosTime,
        kUniformRandom01,
        kUniformTexture0,
        kUniformCount
    };

    CCGLProgram() = default;
    ~CCGLProgram() override;

    // Creates the GL program and compiles and attaches the given sources (a null source is skipped).
    bool initFromSources(const char* vertexSource, const char* fragmentSource);
    // Compiles one stage behind the precision line and the built-in uniform header. A built-in
    // source that fails to compile ends the process.
    bool compileShader(GLuint* shader, GLenum kind, const char* source);
    void bindAttribute(const char* name, GLuint location);
    // Links and deletes both shaders; does not check the link status.
    bool link();
    void findBuiltinUniforms();
    void activate();
    void setBuiltinUniforms();

    void setUniformInt(GLint location, GLint value);
    void setUniformFloat(GLint location, GLfloat value);
    void setUniformVec4(GLint location, GLfloat x, GLfloat y, GLfloat z, GLfloat w);
    void setUniformVec4Array(GLint location, const GLfloat* values, GLsizei count);
    void setUniformMat4(GLint location, const GLfloat* matrices, GLsizei count);
    // True when the bytes differ from those last sent to the location (and stores them).
    bool cacheUniformValue(GLint location, const void* bytes, size_t length);

    GLuint programName() const { return m_program; }
    GLuint vertexShader() const { return m_vertexShader; }
    GLuint fragmentShader() const { return m_fragmentShader; }
    GLint builtinUniform(BuiltinUniform which) const { return m_uniforms[which]; }
    bool usesTime() const { return m_usesTime; }
    GLint uniformLocation(const char* name) const;
    // Link status and log, for diagnostics (the engine itself does not check them).
    bool linked() const;

private:
    GLuint m_program = 0;
    GLuint m_vertexShader = 0;
    GLuint m_fragmentShader = 0;
    GLint m_uniforms[kUniformCount] = {-1, -1, -1, -1, -1, -1, -1, -1};
    UniformCacheEntry* m_uniformCache = nullptr;
    bool m_usesTime = false;
};

} // namespace engine
