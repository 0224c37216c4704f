// GL limits and extensions the texture code needs, read once from the current GL context.
// The first instance() call needs a current context; purge() makes the next call read GL again.
#pragma once
#include <string>

#include "engine/core/CCObject.h"

namespace engine {

class CCConfiguration : public CCObject {
public:
    static CCConfiguration* instance();
    static void purge();

    // Reads every field from the current GL context.
    void gatherInfo();

    int32_t getMaxTextureSize() const { return m_maxTextureSize; }
    bool supportsPVRTC() const { return m_supportsPVRTC; }
    bool supportsNPOT() const { return m_supportsNPOT; }
    bool supportsBGRA8888() const { return m_supportsBGRA8888; }
    bool supportsDiscardFramebuffer() const { return m_supportsDiscardFramebuffer; }
    bool supportsVertexArrayObjects() const { return m_supportsVAO; }
    // 0 on ES 2.0, which has no sample-count query.
    int32_t getMaxSamples() const { return m_maxSamples; }
    int32_t getMaxTextureUnits() const { return m_maxTextureUnits; }
    const std::string& getExtensions() const { return m_extensions; }
    // Substring search in the extensions text.
    bool checkForGLExtension(const char* name) const;

    // Tests of the compressed-texture paths override what the software renderer reports.
    void setMaxTextureSize(int32_t size) { m_maxTextureSize = size; }
    void setSupportsPVRTC(bool on) { m_supportsPVRTC = on; }
    void setSupportsNPOT(bool on) { m_supportsNPOT = on; }
    void setSupportsBGRA8888(bool on) { m_supportsBGRA8888 = on; }

private:
    int32_t m_maxTextureSize = 0;
    bool m_supportsPVRTC = false;
    bool m_supportsNPOT = false;
    bool m_supportsBGRA8888 = false;
    bool m_supportsDiscardFramebuffer = false;
    bool m_supportsVAO = false;
    int32_t m_maxSamples = 0;
    int32_t m_maxTextureUnits = 0;
    std::string m_extensions;
};

} // namespace engine
