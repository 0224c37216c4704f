/*
 * Keeps a raw, non-owning pointer to the most recently constructed application object.
 */
#include "engine/core/CCApplicationProtocol.h"

namespace engine {

namespace {
CCApplicationProtocol* g_application = nullptr;
}

CCApplicationProtocol::CCApplicationProtocol() { g_application = this; }

CCApplicationProtocol::~CCApplicationProtocol()
{
    // A newer object may have registered since, and its registration must survive.
    if (g_application == this) g_application = nullptr;
}

CCApplicationProtocol* CCApplicationProtocol::instance() { return g_application; }

} // namespace engine
