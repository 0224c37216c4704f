// Particle-list reader: any property list gives a system or null and runs a few seeded frames
// without a crash. No GL context is current, so GL calls are the driver's no-ops.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/CCAutoreleasePoolStack.h"
#include "engine/core/CCDictionary.h"
#include "engine/core/CCLog.h"
#include "engine/core/CCRandom.h"
#include "engine/render/CCParticleSystem.h"
#include "engine/render/CCPlist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (engine::setLogSink([](const std::string&) {}), true);
    (void)quiet;
    engine::CCObject* root = engine::plistParse(reinterpret_cast<const char*>(data), size);
    auto* dictionary = dynamic_cast<engine::CCDictionary*>(root);
    if (dictionary) {
        engine::ccRandomSeed(1);
        auto* system = new engine::CCParticleSystem();
        // The base system reads every key and the embedded image but draws nothing.
        if (system->initFromDictionary(dictionary, "/nonexistent-fuzz-particles/")) {
            system->setAutoRemoveOnFinish(true);
            for (int frame = 0; frame < 8; ++frame) system->update(1.0f / 30.0f);
            system->stopEmitting();
            system->update(0.5f);
        }
        system->release();
    }
    if (root) root->release();
    engine::CCAutoreleasePoolStack::instance()->pop();
    return 0;
}
