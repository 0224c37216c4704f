// Feeds arbitrary workbook text to the profile manager's loaders and the sound table, afresh for every input,
// then asks every finder, in and out of range.
#include "game/foundation/AudioManager.h"
#include "game/foundation/ProfileManager.h"
#include "game/office/CustomizationItem.h"
#include "game/office/OfficeFurnitureSlot.h"

#include <cstdint>
#include <string>
#include <tinyxml2.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    // The input has no terminating zero, so its size is passed. The result is not checked: the
    // loaders also run on text that failed to parse.
    document.Parse(reinterpret_cast<const char*>(data), size);

    ProfileManager* manager = ProfileManager::getInstance();
    // The manager is one instance shared by all inputs, so it is reset before loading; otherwise a
    // result could depend on earlier inputs.
    manager->resetDefinitionsForTests();
    manager->loadDefinitionsFrom(&document);
    // Runs from -2 to 39 so that the finders see negative, zero and positive numbers, whatever the
    // workbook defined.
    for (int n = -2; n < 40; ++n) {
        (void)manager->getConfiguratorItemAt(n);
        (void)manager->getShopCategoryAt(n);
        (void)manager->getPaintAt(n);
        (void)manager->getSlotsRewardAt(n);
        (void)manager->getBossDecision(n);
        (void)manager->getLevelThreshold(n);
        (void)manager->getLevelCandyReward(n);
        (void)manager->getShopSubgroup(n);
        (void)manager->getInAppProduct(n);
    }
    for (const auto& entry : manager->getConfiguratorItems())
        (void)manager->findGroupItemByColor(entry.second->groupKey, 1);
    for (const auto& entry : manager->getOfficeCategories()) {
        (void)entry.second->nextUnlockedVariant();
        (void)entry.second->itemAt(0);
    }

    // A local object, unlike the shared manager above, so each input begins with a new sound
    // table.
    AudioManager audio(nullptr, true, true);
    audio.loadSoundTableFrom(&document);
    for (int id = -1; id < 160; ++id)
        (void)audio.chooseVariant(id);
    return 0;
}
