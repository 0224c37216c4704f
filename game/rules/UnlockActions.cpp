/*
 * Carries out rule actions that open content or switch a feature, each through one execute() call
 * that changes the current profile, a registry object or a shared manager. The two case actions go
 * through unlockCase, which finds the case, notes a newly opened category, opens the case and
 * posts an event for bonus cases; they then have a running room search renew its loot markers.
 * Where there is no current profile, the profile change is left out, and the thief and police
 * actions also show a message box.
 */
#include "game/rules/UnlockActions.h"

#include "engine/platform/CCPlatformCommon.h"
#include "game/foundation/Case.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/office/CandiesInOfficeManager.h"
#include "game/office/NewspaperManager.h"
#include "game/office/SingleFurnitureItemDescription.h"
#include "game/rules/Ability.h"
#include "game/rules/RoomActions.h"
#include "game/ui/MinigameScene.h"
#include "game/shop/AchievementManager.h"

namespace {

constexpr int kBonusCaseType = 1;
constexpr int kPosterSlot = 27;

// Unlocks the case; false when there is no such case.
bool unlockCase(int caseId)
{
    Case* c = Case::getCase(caseId);
    if (!c)
        return false;
    // The category is new when this case is still locked and no case of its type is open yet. The
    // test has to come before unlocked is set below: afterwards the case itself would be among the
    // open ones and the category would go unrecorded.
    if (!c->unlocked && getUnlockedCasesOfType(c->caseTypeId, nullptr).empty()) {
        if (PlayerProfile* profile = currentPlayerProfile())
            profile->addRecentlyUnlockedCaseCategory(c->caseTypeId);
    }
    c->unlocked = true;
    // Posted on each call for a bonus case, also when it was open already, so listeners must
    // accept repeats.
    if (c->caseTypeId == kBonusCaseType)
        MinigameEventBus::post(new EventBonusCaseUnlocked(new EventBonusCaseUnlocked::Payload(caseId)));
    // A running room search re-tests its loot markers here once it exists.
    return true;
}

// The thief and police switches say so when there is no profile to switch.
PlayerProfile* profileForContacts()
{
    PlayerProfile* profile = currentPlayerProfile();
    if (!profile)
        engine::engineMessageBox("Profil nie jest dostępny", "Oops!");
    return profile;
}

} // namespace

// A case unlocked during a room search changes what counts as loot there.
static void refreshRoomLoot()
{
    // The cast gives null when no room minigame is running, and then there are no markers to
    // renew.
    if (auto* room = dynamic_cast<RoomSearchOperations*>(MinigameScene::currentOfType(MinigameTypeRoom)))
        room->refreshLootMarkers();
}

void UnlockCaseAction::execute()
{
    // An id that names no case leaves finished as it was.
    if (unlockCase(value))
        finished = true;
    refreshRoomLoot();
}

void UnlockCaseForGenderAction::execute()
{
    PlayerProfile* profile = currentPlayerProfile();
    // Without a profile man is false, so the second id is used. With first 12 and second 15, a
    // stored value of 1 opens case 12 and any other value opens case 15.
    const bool man = profile && profile->getInt(ProfileValueSexID) == 1;
    if (unlockCase(man ? first : second))
        finished = true;
    refreshRoomLoot();
}

void UnlockFurnitureAction::execute()
{
    // Set before the lookups, so that a missing item or profile still ends the action.
    finished = true;
    SingleFurnitureItemDescription* item = ProfileManager::getInstance()->getOfficeItem(value);
    PlayerProfile* profile = currentPlayerProfile();
    if (!item || !profile)
        return;
    profile->unlockFurniture(item);
    // Posters are told apart by their slot alone; furniture for other slots is unlocked without an
    // event.
    if (item->slotType() == kPosterSlot)
        MinigameEventBus::post(new EventPosterUnlocked(new EventPosterUnlocked::Payload(value)));
}

void UnlockToolAction::execute()
{
    finished = true;
    Ability* tool = Ability::findById(value);
    if (!tool)
        return;
    // Read before setVisible overwrites it, so that the event marks the change from hidden to
    // visible and a tool already shown is not announced again.
    const bool wasVisible = tool->isVisible();
    tool->setVisible(true);
    if (!wasVisible)
        MinigameEventBus::post(new MinigameEventToolUnlocked(new MinigameEventToolUnlocked::Payload(value)));
}

void UnlockPaintAction::execute()
{
    finished = true;
    OfficePaint* paint = ProfileManager::getInstance()->getPaint(value);
    PlayerProfile* profile = currentPlayerProfile();
    if (paint && profile)
        profile->unlockPaint(paint);
}

void UnlockSkillAction::execute()
{
    finished = true;
    if (Ability* skill = Ability::findById(value))
        skill->setVisible(true);
}

void UnlockDetectiveElement::execute()
{
    finished = true;
    if (PlayerProfile* profile = currentPlayerProfile())
        profile->unlockBodyPart(ProfileManager::getInstance()->getConfiguratorItem(value));
}

void UnlockNextChainAction::execute()
{
    finished = true;
    if (PlayerProfile* profile = currentPlayerProfile())
        profile->setChainUnlocked(value, true);
}

void UnlockChallengesAction::execute()
{
    finished = true;
    // The flag is stored as given, so the same action also switches challenges off.
    if (PlayerProfile* profile = currentPlayerProfile())
        profile->challengesActive = flag;
}

void UnlockNewspaperTierAction::execute()
{
    NewspaperManager::sharedManager()->setTierUnlocked(first, getFlag());
    finished = true;
}

void UnlockSlotMachineAction::execute()
{
    if (PlayerProfile* profile = currentPlayerProfile())
        profile->slotMachine = flag;
}

void UnlockChallengeLevelAction::execute()
{
    finished = true;
    if (PlayerProfile* profile = currentPlayerProfile())
        profile->setChallengeUnlocked(first, getFlag());
}

void SetPuzzleCashInEnabledAction::execute()
{
    if (PlayerProfile* profile = currentPlayerProfile())
        profile->setCashIn(flag);
}

void UnlockOfficeCandiesDeliveryAction::execute()
{
    CandiesInOfficeManager* candies = CandiesInOfficeManager::sharedManager();
    candies->enabled = flag;
    // Switching off ends here: no delivery is requested, requestTime keeps its value and no event
    // is posted.
    if (!flag)
        return;
    candies->requestCandyDelivery();
    // The first candy is due at once.
    candies->requestTime -= candies->getDuration();
    MinigameEventBus::post(new EventNewspaperMaxCountChanged());
}

void DisableThiefAction::execute()
{
    if (PlayerProfile* profile = profileForContacts())
        profile->setThiefEnabled(false);
}

void DisablePoliceAction::execute()
{
    if (PlayerProfile* profile = profileForContacts())
        profile->setPoliceEnabled(false);
}

void EnableThiefAction::execute()
{
    if (PlayerProfile* profile = profileForContacts())
        profile->setThiefEnabled(true);
}

void EnablePoliceAction::execute()
{
    if (PlayerProfile* profile = profileForContacts())
        profile->setPoliceEnabled(true);
}

void UnlockAchievementsLevel::execute()
{
    // Without a value there is no level to pass on. With one, unlockLevel ignores a level at or
    // below the current one.
    if (hasValue())
        AchievementManager::sharedManager()->unlockLevel(value);
}

void DisableRotateNewspaperAction::execute()
{
    // The flag is copied unchanged: true sets rotateNewspapers and false clears it.
    if (PlayerProfile* profile = currentPlayerProfile())
        profile->rotateNewspapers = flag;
}
