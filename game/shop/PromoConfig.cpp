#include "game/shop/PromoConfig.h"

namespace {
PromoConfig*& instanceSlot()
{
    static PromoConfig* config = nullptr;
    return config;
}
} // namespace

PromoConfig* PromoConfig::instance()
{
    return instanceSlot();
}

PromoConfig* PromoConfig::create()
{
    if (!instanceSlot())
        instanceSlot() = new PromoConfig();
    return instanceSlot();
}

void PromoConfig::destroyForTests()
{
    delete instanceSlot();
    instanceSlot() = nullptr;
}
