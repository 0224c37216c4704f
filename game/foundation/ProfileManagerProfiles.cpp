// The profile side of the profile manager: the list of profiles, creating, deleting and switching them,
// saving on the case flow's events, the cloud import and the achievement popup queue.
#include "game/foundation/ProfileManager.h"

#include "game/foundation/AtomicFile.h"
#include "game/foundation/Case.h"
#include "game/foundation/CaseDefinitions.h"
#include "game/foundation/GameResources.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/StringDatabase.h"
#include "game/foundation/TunableValues.h"
#include "game/frontend/TutorialManager.h"
#include "game/office/CountdownTimerManager.h"
#include "game/office/CustomizationItem.h"
#include "game/office/FurnitureDeliveryManager.h"
#include "game/office/GlobalTimer.h"
#include "game/office/NewspaperManager.h"
#include "game/office/OfficeFurnitureSlot.h"
#include "game/office/OfficePaint.h"
#include "game/office/SingleFurnitureItemDescription.h"
#include "game/rules/Ability.h"
#include "game/shop/AchievementDefinition.h"
#include "game/shop/AchievementManager.h"
#include "game/shop/InAppPurchaseObject.h"
#include "game/shop/SlotsRewardDefinition.h"

#include <cstdio>
#include <set>
#include <tinyxml2.h>

namespace {

// Whether the text is a save document this build reads (a "DetectiveSave" with a version it knows).
bool isReadableSaveText(const std::string& text)
{
    // Parses into a local document, so checking a text changes no state; importSaveText relies on
    // this to refuse a text before it has reset anything.
    tinyxml2::XMLDocument document;
    if (document.Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS)
        return false;
    const tinyxml2::XMLElement* root = document.RootElement();
    if (!root || std::string(root->Name()) != "DetectiveSave")
        return false;
    const char* version = root->Attribute("Version");
    // The attribute must be present as well as low enough: IntAttribute gives 0 when it is
    // missing, and 0 would pass the comparison on its own.
    return version && root->IntAttribute("Version") <= PlayerProfile::kSaveVersion;
}

} // namespace

ProfileManager::ProfileManager()
{
    registerEvents();
    connectProfileHooks();
}

void ProfileManager::connectProfileHooks()
{
    // The hooks capture this, which stays valid because the one instance is never destroyed. The
    // provider reads currentProfile at each call, so switching or dropping a profile needs no new
    // connection.
    setCurrentProfileProvider([this] { return currentProfile; });
    setCurrentProfileSaver([this] { saveCurrentProfile(false); });
    // The bonus is the sum of two profile fields, so 1 and 2 give 3, and it is 0 while no profile
    // is current. toolLimitBonus starts again from 0 at each case start, whereas toolsCountChange
    // is not touched there.
    setToolQuantityBonusSource([] {
        PlayerProfile* profile = currentPlayerProfile();
        return profile ? profile->toolsCountChange + profile->toolLimitBonus : 0;
    });
}

void ProfileManager::registerEvents()
{
    MinigameEventBus::subscribe(this, kEventNextMinigame);
    MinigameEventBus::subscribe(this, kEventBackToOffice);
    MinigameEventBus::subscribe(this, kEventStartCase);
    MinigameEventBus::subscribe(this, kEventFinishCase);
    MinigameEventBus::subscribe(this, kEventNextMinigame);
    MinigameEventBus::subscribe(this, kEventForceAchievementCheck);
    MinigameEventBus::subscribe(this, kEventQueueAchievementPopup);
}

// ---- the profile list ----

std::string ProfileManager::profileListPath()
{
    return gameDocumentsPath() + "profilelist.rvk";
}

void ProfileManager::readProfileList()
{
    // Clearing comes first, so every early return below leaves an empty list and not the entries
    // of an earlier read.
    profileList.clear();
    std::string text;
    if (!readGameFile(profileListPath(), text))
        return;
    tinyxml2::XMLDocument document;
    if (document.Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS) {
        gameLog("profiles: profile list '%s' is not readable; starting with an empty list", profileListPath().c_str());
        return;
    }
    const tinyxml2::XMLElement* root = document.FirstChildElement("DetectiveProfileList");
    if (!root)
        return;
    for (const tinyxml2::XMLElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
        const char* name = e->Attribute("Name");
        // emplace keeps the first entry when an index appears twice. An element without an Index
        // counts as index 0, and one without a Name gets an empty name. The element's own tag is
        // not checked.
        profileList.emplace(e->IntAttribute("Index"), name ? name : "");
    }
}

bool ProfileManager::writeProfileList() const
{
    tinyxml2::XMLDocument document;
    tinyxml2::XMLElement* root = document.NewElement("DetectiveProfileList");
    document.InsertEndChild(root);
    // Each entry goes first while the list is walked upwards, so the file lists the highest index first.
    for (const auto& entry : profileList) {
        // The document owns the elements it creates, so nothing here has to be freed.
        tinyxml2::XMLElement* profile = document.NewElement("Profile");
        profile->SetAttribute("Index", entry.first);
        profile->SetAttribute("Name", entry.second.c_str());
        root->InsertFirstChild(profile);
    }
    tinyxml2::XMLPrinter printer;
    document.Print(&printer);
    // CStrSize counts the closing zero byte, which must not reach the file: a printed text of 3
    // characters reports 4 and 3 are written. The test for a positive size keeps the subtraction
    // from going below zero.
    const std::string bytes(printer.CStr(), printer.CStrSize() > 0 ? printer.CStrSize() - 1 : 0);
    if (!writeFileAtomically(profileListPath(), bytes)) {
        gameLog("profiles: profile list '%s' could not be written", profileListPath().c_str());
        return false;
    }
    return true;
}

bool ProfileManager::profileExists(int index) const
{
    // Opening for reading is the whole test. The contents are not looked at, so true does not
    // promise that loadProfileFile will succeed.
    std::FILE* file = std::fopen(profileSavePath(profileSaveFileName(index)).c_str(), "rb");
    if (!file)
        return false;
    std::fclose(file);
    return true;
}

// ---- creating, deleting, switching ----

int ProfileManager::newProfile(int index)
{
    // The longest int takes 11 characters, so with the 8 of "Profile " and the closing zero the
    // name needs at most 20 bytes.
    char name[32];
    std::snprintf(name, sizeof name, "Profile %i", index);
    // This object lives only long enough to be saved. currentProfile is left alone, so a caller
    // that wants to play the new profile must still call switchProfile. The ability and tutorial
    // resets below do act on shared state straight away.
    PlayerProfile* profile = new PlayerProfile(name);
    MinigameEventBus::post(new EventNewProfile());
    Ability::resetAll();
    TutorialManager::sharedManager()->reset();
    const bool saved = profile->save(profileSaveFileName(index));
    delete profile;
    if (!saved) {
        // Listing it would offer a profile that cannot be loaded.
        gameLog("profiles: the save of new profile %d could not be written; it is not listed", index);
        return kProfileNotLoaded;
    }
    profileList.emplace(index, name);
    writeProfileList();
    return kProfileCreatedOrDeleted;
}

int ProfileManager::deleteProfile(int index)
{
    // The list file is rewritten only when an entry really went; the save file below is removed
    // even for an index that was not listed.
    if (profileList.erase(index) != 0)
        writeProfileList();
    removeFileDurably(profileSavePath(profileSaveFileName(index)));
    removePendingPurchases();
    if (index == currentIndex && currentProfile) {
        // The flags are cleared through the profile, so this must come before the delete.
        // currentIndex keeps its value afterwards, and importSaveText will use it again if it has
        // to create a profile.
        currentProfile->clearDeliveredFlags();
        delete currentProfile;
        currentProfile = nullptr;
    }
    return kProfileCreatedOrDeleted;
}

void ProfileManager::resetWorldForProfile()
{
    resetAllCaseProgress();
    NewspaperManager::sharedManager()->reset();
    FurnitureDeliveryManager::purge();
    CountdownTimerManager::purge();
    resetSlotsRewardProbabilities();
    TutorialManager::sharedManager()->reset();
    // Unsaved changes are lost here, and pointers taken earlier from getCurrentProfile become
    // invalid. Deleting null is harmless, so the function also works when no profile is current.
    delete currentProfile;
    currentProfile = nullptr;
    GlobalTimer::sharedTimer()->reset();
    resetOfficeCategories();
    resetPaints();
}

void ProfileManager::makeCurrent(PlayerProfile* profile, int index)
{
    // Takes over ownership without freeing an earlier profile, so callers run resetWorldForProfile
    // first. The pointer is set before the posts and the reapplying, so that code which asks for
    // the current profile while they run gets this one.
    currentProfile = profile;
    profile->postGatherAchievement(ProfileValueMoney, profile->getInt(ProfileValueMoney));
    profile->postGatherAchievement(ProfileValueSugar, profile->getInt(ProfileValueSugar));
    profile->reapplyDeliveredItems();
    currentIndex = index;
    StringDatabase::getInstance()->reloadForSettings();
}

int ProfileManager::switchProfile(int index)
{
    // The reset comes before the load, so a failed load still leaves the world reset and no
    // profile current, while currentIndex keeps its old value. The old profile is not saved here;
    // callers that need its changes must save first.
    resetWorldForProfile();
    PlayerProfile* profile = loadProfileFile(index);
    if (!profile)
        return kProfileNotLoaded;
    makeCurrent(profile, index);
    return kProfileSwitched;
}

PlayerProfile* ProfileManager::loadProfileFile(int index) const
{
    return PlayerProfile::loadFromFile(profileSaveFileName(index));
}

void ProfileManager::reloadCurrentProfile()
{
    if (!currentProfile)
        return;
    // Only the profile object is replaced: neither resetWorldForProfile nor makeCurrent runs, so
    // cases, timers and deliveries are not reset here and no achievement events are posted.
    // Callers must fetch the pointer again afterwards.
    delete currentProfile;
    currentProfile = nullptr;
    currentProfile = loadProfileFile(currentIndex);
    if (!currentProfile) {
        gameLog("profiles: profile %d could not be read again; no profile is current", currentIndex);
        currentIndex = kNoProfileIndex;
    }
}

bool ProfileManager::saveCurrentProfile(bool clearCurrentCase)
{
    if (!currentProfile)
        return false;
    // The current case stays cleared in memory even when the save below fails.
    if (clearCurrentCase)
        currentProfile->setCurrentCase(nullptr);
    return currentProfile->save(profileSaveFileName(currentIndex));
}

bool ProfileManager::saveCurrentProfileThenRemovePendingPurchases()
{
    // "i.sv" goes only once a save holds its grants (the save records their tokens, so a file left behind
    // never grants twice); after a failed save it is what still carries the purchases.
    if (!saveCurrentProfile(false)) {
        gameLog("profiles: the profile could not be saved; the pending purchases are kept");
        return false;
    }
    removePendingPurchases();
    return true;
}

// ---- pending purchases ----

void ProfileManager::savePendingPurchases()
{
    if (currentProfile)
        currentProfile->writePendingPurchases();
}

void ProfileManager::loadPendingPurchases()
{
    if (currentProfile)
        currentProfile->readPendingPurchases();
}

void ProfileManager::applyPendingPurchases()
{
    if (currentProfile)
        currentProfile->applyPendingPurchases();
}

void ProfileManager::removePendingPurchases()
{
    ::removePendingPurchases();
}

// ---- the cloud copy ----

int ProfileManager::importSaveText(const std::string& text)
{
    // Anything but a save this build reads leaves the player's state as it is.
    if (!isReadableSaveText(text)) {
        gameLog("profiles: the imported text is no save this version reads; nothing changed");
        return 0;
    }
    // The index is kept in a local because makeCurrent needs it at the end. After a failed reload
    // it is INT_MIN, which stands for no profile, so the import goes to index 0 instead.
    int index = currentIndex;
    if (!currentProfile) {
        if (index == kNoProfileIndex)
            index = 0;
        newProfile(index);
    }
    // The imported state replaces the current one: the world and a new profile object start from the
    // definitions' state, so nothing of the old profile is merged into (or listed twice in) the new one.
    resetWorldForProfile();
    PlayerProfile* profile = new PlayerProfile("NAME_NOT_LOADED");
    const int result = profile->parse(text);
    makeCurrent(profile, index);
    if (!saveCurrentProfile(false))
        gameLog("profiles: the imported profile %d could not be saved; it is current but not on disk", index);
    return result;
}

std::string readCurrentSaveText()
{
    // This reads the file and not the profile in memory, so changes made since the last save are
    // not in the text.
    return readSaveText(profileSaveFileName(ProfileManager::getInstance()->getCurrentIndex()));
}

// ---- achievements ----

AchievementDefinition* ProfileManager::popQueuedAchievement()
{
    if (achievementQueue.empty())
        return nullptr;
    // The queue holds plain pointers and does not own the definitions, so the caller must not
    // delete the result.
    AchievementDefinition* front = achievementQueue.front();
    achievementQueue.pop_front();
    return front;
}

void ProfileManager::checkAchievement(AchievementDefinition* definition)
{
    if (!definition)
        return;
    AchievementManager* achievements = AchievementManager::sharedManager();
    // The event type chooses what is counted again from the present state, so an achievement can
    // catch up on things done before it began counting. A true result from addProgress or
    // setProgress is what triggers onAchievementGained.
    switch (definition->eventType) {
    case 71:
        // Counted into this definition only: posting the case events again would also advance achievements
        // that were not reset.
        for (Case* c : getCasesOfType(definition->eventParameter))
            if (c->solved && !definition->isCompleted() && definition->addProgress(1))
                achievements->onAchievementGained(definition);
        break;
    case 72:
        for (const auto& entry : getCaseRegistry()) {
            // The parameter is a key of the case registry here, not a case type, so at most one
            // case matches and at most one step is added.
            if (entry.first != definition->eventParameter)
                continue;
            if (entry.second->solved && definition->addProgress(1))
                achievements->onAchievementGained(definition);
            break;
        }
        break;
    case 73:
        for (Case* c : getCasesOfType(definition->eventParameter))
            if (c->starCount == 3 && !definition->isCompleted() && definition->addProgress(1))
                achievements->onAchievementGained(definition);
        break;
    case 75:
        // The total is set and not added, so repeating this check does not count the same solved
        // cases twice.
        if (currentProfile && definition->setProgress(currentProfile->solvedCases))
            achievements->onAchievementGained(definition);
        break;
    case 105:
    case 106: {
        // Type 105 counts owned items in single-choice slots and 106 those in multi-choice slots.
        // Items without a slot are skipped for both.
        const bool multiChoice = definition->eventType == 106;
        for (const auto& entry : officeItems) {
            SingleFurnitureItemDescription* item = entry.second;
            if (!item->slot || item->slot->multiChoice != multiChoice || !item->isOwned())
                continue;
            // Single-choice items that start unlocked do not count, since the player did nothing
            // to get them; multi-choice items count either way.
            if (!multiChoice && item->startUnlocked)
                continue;
            if (definition->addProgress(1)) {
                achievements->onAchievementGained(definition);
                // This leaves the item loop, not just the switch, so no further progress is added
                // once the achievement is gained.
                break;
            }
        }
        break;
    }
    case 107: {
        std::set<int> countedGroups;
        for (const auto& entry : configuratorItems) {
            CustomizationItem* item = entry.second;
            if (!item->owned || item->price == 0)
                continue;
            // Variants of one set count once, while set 0 means no set and each such item counts.
            // Owned, priced items with sets 0, 0, 4, 4 and 7 give 4 steps. The test follows the
            // ownership and price checks, so an item that fails those does not use up its set.
            if (item->variantSet != 0 && !countedGroups.insert(item->variantSet).second)
                continue;
            if (definition->addProgress(1)) {
                achievements->onAchievementGained(definition);
                break;
            }
        }
        break;
    }
    default:
        break;
    }
}

// ---- resets ----

void ProfileManager::resetSlotsRewardProbabilities()
{
    for (auto& entry : slotsRewards)
        entry.second->resetProbability();
}

void ProfileManager::resetOfficeCategories()
{
    for (auto& entry : officeCategories)
        entry.second->clearChoice();
}

void ProfileManager::resetPaints()
{
    for (auto& entry : paints)
        entry.second->reset();
}

void ProfileManager::resetInAppActiveFlags()
{
    // resetWorldForProfile does not include this step, so switching profiles leaves these flags as
    // they are.
    for (auto& entry : inAppProducts)
        entry.second->available = true;
}

// ---- events ----

bool ProfileManager::handleEvent(MinigameEvent* event)
{
    if (!event)
        return false;
    const MinigameEventId id = event->getId();
    // Achievement events are handled before the test for a current profile, so they also work
    // while none is loaded; the one check that needs a profile tests for it itself.
    if (id == kEventForceAchievementCheck || id == kEventQueueAchievementPopup) {
        auto* data = event->payloadAs<EventData<AchievementDefinition*>>();
        if (!data || !data->getValue())
            return false;
        if (id == kEventForceAchievementCheck)
            checkAchievement(data->getValue());
        else
            achievementQueue.push_back(data->getValue());
        return false;
    }
    if (!currentProfile) {
        gameLog("profiles: event %d arrived with no current profile; ignored", id);
        return false;
    }
    switch (id) {
    case kEventBackToOffice: {
        // The case must be marked finished before the next line drops it, as it is reached through
        // the profile.
        if (Case* c = currentProfile->getCurrentCase())
            c->setFinished(true);
        currentProfile->setCurrentCase(nullptr);
        // The save must come before the reload, because the reload throws away the object in
        // memory and reads the file back. The result is kept to decide whether purchases must be
        // granted again.
        const bool saved = saveCurrentProfileThenRemovePendingPurchases();
        reloadCurrentProfile();
        if (!saved) {
            // The profile read again from the older save lacks this session's purchases; "i.sv" has them.
            loadPendingPurchases();
            applyPendingPurchases();
        }
        break;
    }
    case kEventFinishCase:
        // The case is cleared before saving, so the save is written without a current case. Unlike
        // the return to the office, the same profile object stays in use.
        currentProfile->setCurrentCase(nullptr);
        saveCurrentProfileThenRemovePendingPurchases();
        break;
    case kEventStartCase: {
        auto* data = event->payloadAs<EventData<Case*>>();
        Case* c = data ? data->getValue() : nullptr;
        if (!c)
            break;
        currentProfile->setCurrentCase(c);
        Ability::clearBonusUses();
        // The case's auras start again from nothing: the lists below raise the bonus for this case only.
        currentProfile->toolLimitBonus = 0;
        currentProfile->startCaseActionLists(true);
        c->addedOneTimeBonuses = true;
        // Counts every start event, so starting the same case again raises it too.
        ++c->startCount;
        break;
    }
    case kEventNextMinigame: {
        Case* c = currentProfile->getCurrentCase();
        if (!c)
            break;
        c->puzzlesEntered = true;
        auto* data = event->payloadAs<EventData<bool>>();
        if (data && data->getValue()) {
            // The time is cut to a whole number before it is added, so 12.9 adds 12. It is added
            // before the save below so that the save can include it.
            c->addMinigameTime(static_cast<float>(static_cast<int>(GlobalTimer::sharedTimer()->getMinigameTime())));
            saveCurrentProfileThenRemovePendingPurchases();
        }
        // Cases of type 2 keep these resources from one minigame to the next. For the others the
        // clearing follows the save, so a save made by this event is written before it.
        if (c->caseTypeId != 2)
            currentProfile->clearHigherResources();
        break;
    }
    default:
        break;
    }
    return false;
}

void ProfileManager::resetProfilesForTests()
{
    // Only this manager's own state is dropped: save files, definition tables and the progress of
    // cases stay, and the queued definitions are not freed.
    delete currentProfile;
    currentProfile = nullptr;
    profileList.clear();
    achievementQueue.clear();
    currentIndex = 0;
}
