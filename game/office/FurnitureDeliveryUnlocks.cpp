// What a delivered office item unlocks for the current profile.
#include "game/office/SingleFurnitureItemDescription.h"

#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/rules/Ability.h"

// Goes through four id lists. Furniture, body parts and paints belong to a profile and are skipped
// without one; tools are made visible either way, which is why the profile is tested in two
// places.
void SingleFurnitureItemDescription::unlockLinkedItems()
{
    PlayerProfile* profile = currentPlayerProfile();
    ProfileManager* manager = ProfileManager::getInstance();
    if (profile)
        for (int id : furnitureUnlocks)
            if (SingleFurnitureItemDescription* item = manager->getOfficeItem(id))
                profile->unlockFurniture(item);
    for (int id : toolUnlocks) {
        Ability* tool = Ability::findById(id);
        if (!tool)
            continue;
        // Visibility is read before it is set, so the event is posted only when a tool changes
        // from hidden to visible. Running the unlock again posts nothing for it.
        const bool wasVisible = tool->isVisible();
        tool->setVisible(true);
        if (!wasVisible)
            MinigameEventBus::post(new MinigameEventToolUnlocked(new EventData<int>(id)));
    }
    if (!profile)
        return;
    for (int id : bodyPartUnlocks)
        profile->unlockBodyPart(manager->getConfiguratorItem(id));
    for (int id : paintUnlocks)
        if (OfficePaint* paint = manager->getPaint(id))
            profile->unlockPaint(paint);
}
