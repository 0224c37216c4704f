#include "engine/core/CCConfiguration.h"

#include <GLES2/gl2.h>
#include <cstring>

#include "engine/core/CCLog.h"

namespace engine {

namespace {
CCConfiguration* g_configuration = nullptr;
} // namespace

CCConfiguration* CCConfiguration::instance()
{
    if (!g_configuration) {
        g_configuration = new CCConfiguration();
        g_configuration->gatherInfo();
    }
    return g_configuration;
}

void CCConfiguration::purge()
{
    CCConfiguration* configuration = g_configuration;
    g_configuration = nullptr;
    if (configuration)
        configuration->release();
}

bool CCConfiguration::checkForGLExtension(const char* name) const
{
    return name && !m_extensions.empty() && m_extensions.find(name) != std::string::npos;
}

void CCConfiguration::gatherInfo()
{
    // Keep our own copy: the string GL hands out belongs to the context.
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    m_extensions = extensions ? extensions : "";
    if (!extensions)
        CCLog("Engine: no GL extensions text (is a GL context current?)");

    GLint value = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &value);
    m_maxTextureSize = value;
    value = 0;
    glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &value);
    m_maxTextureUnits = value;

    m_supportsPVRTC = checkForGLExtension("GL_IMG_texture_compression_pvrtc");
    m_supportsNPOT = true;
    m_supportsBGRA8888 = checkForGLExtension("GL_IMG_texture_format_BGRA888");
    m_supportsDiscardFramebuffer = checkForGLExtension("GL_EXT_discard_framebuffer");
    m_supportsVAO = checkForGLExtension("vertex_array_object");

    // ES 2.0 has no sample-count query (GL_MAX_SAMPLES is ES 3.0): asking would only leave
    // GL_INVALID_ENUM behind for the next caller to trip over. Nothing multisamples; keep 0.
    m_maxSamples = 0;
}

} // namespace engine
