/*
 * Answers with the language code from a replaceable source function, or from the engine's
 * application object when none is set.
 */
#include "game/foundation/DeviceLanguage.h"

#include "engine/platform/CCApplication.h"

namespace {

std::function<int()>& sourceSlot()
{
    // Built on first use, so a source can be set even during static initialisation.
    static std::function<int()> source;
    return source;
}

} // namespace

int currentDeviceLanguage()
{
    const std::function<int()>& source = sourceSlot();
    if (source)
        return source();
    // Without an application object (tools, tests) the device speaks English.
    engine::CCApplication* application = engine::CCApplication::instance();
    return application ? static_cast<int>(application->currentLanguage()) : kDeviceLanguageEnglish;
}

void setDeviceLanguageSource(std::function<int()> source)
{
    sourceSlot() = std::move(source);
}
