#include "game/foundation/DeviceLanguage.h"

namespace {

std::function<int()>& sourceSlot()
{
    static std::function<int()> source;
    return source;
}

} // namespace

int currentDeviceLanguage()
{
    const std::function<int()>& source = sourceSlot();
    return source ? source() : kDeviceLanguageEnglish;
}

void setDeviceLanguageSource(std::function<int()> source)
{
    sourceSlot() = std::move(source);
}
