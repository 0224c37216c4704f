// The profile's save document "DetectiveSave": the profile writes its own elements, the save listeners of
// the event bus append theirs in the order they subscribed, then the skills, abilities, contacts, current
// case and social lists follow. Reading mirrors the writing.
#include "game/foundation/PlayerProfile.h"

#include "game/foundation/AtomicFile.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/Case.h"
#include "game/foundation/CaseDefinitions.h"
#include "game/foundation/GameResources.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/ProfileManager.h"
#include "game/foundation/SkillTree.h"
#include "game/minigames/board/PuzzleDefinition.h"
#include "game/office/CandiesInOfficeManager.h"
#include "game/office/CountdownTimerManager.h"
#include "game/office/CustomizationCategory.h"
#include "game/office/CustomizationItem.h"
#include "game/office/DetectiveBody.h"
#include "game/office/FurnitureDeliveryManager.h"
#include "game/office/NewspaperArticle.h"
#include "game/office/NewspaperArticleRegistry.h"
#include "game/office/NewspaperManager.h"
#include "game/office/OfficeFurnitureSlot.h"
#include "game/office/OfficePaint.h"
#include "game/office/SingleFurnitureItemDescription.h"
#include "game/rules/Ability.h"
#include "game/rules/TaskManager.h"
#include "game/shop/AchievementDefinition.h"
#include "game/shop/AchievementManager.h"
#include "game/shop/InAppPurchaseObject.h"
#include "game/shop/SkillStars.h"
#include "game/shop/SlotsRewardDefinition.h"
#include "platform/AnalyticsEvent.h"
#include "platform/IOSWrapper.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <tinyxml2.h>
#include <unistd.h>
#include <zlib.h>

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

namespace {

// Combined with every byte of the save and of "i.sv".
constexpr unsigned char kScrambleByte = 0x5A;

// %g keeps six significant digits and drops trailing zeros, so 0.5f becomes "0.5" and 0.1f becomes
// "0.1" instead of the longer digits of its double value.
std::string formatFloat(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// The cast to long long picks one to_string overload on every platform, whatever type int64_t
// stands for there.
std::string formatInt64(int64_t value)
{
    return std::to_string(static_cast<long long>(value));
}

// Writes 1 or 0 as a number. The bool overload of SetAttribute would write "true" or "false", and
// readFlag, which goes through atoi, would take both as 0.
void setFlag(XMLElement* element, const char* name, bool value)
{
    element->SetAttribute(name, value ? 1 : 0);
}

// Goes through text so that the file holds the %g form and not the library's own float format. The
// temporary string lives until the call ends, and tinyxml2 copies the characters.
void setFloat(XMLElement* element, const char* name, float value)
{
    element->SetAttribute(name, formatFloat(value).c_str());
}

// Times and durations are 64-bit, so they have their own pair of helpers: readInt64 reads them
// back with atoll, where readInt would cut them to an int.
void setInt64(XMLElement* element, const char* name, int64_t value)
{
    element->SetAttribute(name, formatInt64(value).c_str());
}

// Attribute reads with the C library's conversions, as the files were always read.
bool has(const XMLElement* element, const char* name)
{
    // A null element counts as having no attributes, so callers may pass the result of a failed
    // lookup.
    return element && element->Attribute(name) != nullptr;
}

// The fallback stands in only for a null element or an absent attribute. Text that is there but is
// not a number gives 0 from atoi, not the fallback; "12abc" gives 12.
int readInt(const XMLElement* element, const char* name, int fallback = 0)
{
    const char* text = element ? element->Attribute(name) : nullptr;
    return text ? std::atoi(text) : fallback;
}

// Same rule as readInt: the fallback covers absence, and unreadable text gives 0.
int64_t readInt64(const XMLElement* element, const char* name, int64_t fallback = 0)
{
    const char* text = element ? element->Attribute(name) : nullptr;
    return text ? static_cast<int64_t>(std::atoll(text)) : fallback;
}

// atof follows the C locale's decimal point, as does the snprintf in formatFloat, so both sides
// have to run under the same numeric locale.
float readFloat(const XMLElement* element, const char* name, float fallback = 0.0f)
{
    const char* text = element ? element->Attribute(name) : nullptr;
    return text ? static_cast<float>(std::atof(text)) : fallback;
}

// Any non-zero number is true, so "2" and "-1" both set the flag, while a word such as "true"
// reads as false.
bool readFlag(const XMLElement* element, const char* name, bool fallback = false)
{
    const char* text = element ? element->Attribute(name) : nullptr;
    return text ? std::atoi(text) != 0 : fallback;
}

// Optional attributes leave the field as it was when missing.
void optionalInt(const XMLElement* element, const char* name, int& field)
{
    // Presence alone decides: an attribute holding text that is not a number still overwrites the
    // field, with 0.
    if (has(element, name))
        field = readInt(element, name);
}

void optionalFlag(const XMLElement* element, const char* name, bool& field)
{
    // This is what lets the writer leave out some flags when they are false: the field then keeps
    // the value it had before reading.
    if (has(element, name))
        field = readFlag(element, name);
}

// Appends after the children already there, so the order of calls in the writers is the order in
// the file. The new element belongs to the document; callers must not delete it.
XMLElement* child(XMLElement* parent, const char* name)
{
    return parent->InsertNewChildElement(name);
}

// A comment after the document carries a checksum of everything before it, so a damaged file is recognised
// even where the damage still parses. XML readers skip comments; texts without one are read as before.
constexpr const char* kCheckPrefix = "<!--check:";
// checkMatches repeats two parts of this sum as plain numbers, 10 for the prefix and 8 for the
// digits. A change to the prefix or the digit count has to be made there as well.
constexpr size_t kCheckLength = 22;  // "<!--check:" + 8 hex digits + "-->" + "\n"

// CRC-32 over the plain text, before scrambling. Zero is the starting value zlib expects for a new
// sum, so the same bytes give the same result on writing and reading.
uint32_t checksumOf(const char* bytes, size_t size)
{
    return static_cast<uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(bytes), static_cast<uInt>(size)));
}

// Must be given the text without a trailer. %08x pads with zeros, so a sum of 0x1f is written as
// 0000001f and the trailer has the fixed length that checkMatches counts back from the end.
std::string checkTrailer(const std::string& text)
{
    char trailer[32];
    std::snprintf(trailer, sizeof trailer, "%s%08x-->\n", kCheckPrefix, checksumOf(text.data(), text.size()));
    return trailer;
}

// False only when the text ends in a check comment that does not match what precedes it.
bool checkMatches(const std::string& text)
{
    // Too short to hold a trailer, so there is nothing to compare. This also keeps the
    // subtractions below from wrapping round, since size_t has no negative values.
    if (text.size() < kCheckLength)
        return true;
    // The trailer is looked for only at the very end. For a text of 1000 bytes it would begin at
    // 978, and the checksum would cover bytes 0 to 977.
    const size_t start = text.size() - kCheckLength;
    if (text.compare(start, 10, kCheckPrefix) != 0 || text.compare(text.size() - 4, 4, "-->\n") != 0)
        return true;
    // strtoul would also accept spaces, a sign or upper-case digits and would stop quietly at
    // other characters. The writer produces lower-case hex only, so anything else between prefix
    // and end counts as damage.
    const std::string digits = text.substr(start + 10, 8);
    if (digits.find_first_not_of("0123456789abcdef") != std::string::npos)
        return false;
    // Only the bytes in front of the trailer are summed, the same range checkTrailer was given
    // when the file was written.
    return static_cast<uint32_t>(std::strtoul(digits.c_str(), nullptr, 16)) == checksumOf(text.data(), start);
}

} // namespace

// Works in place and keeps the length. XOR with a fixed byte is its own inverse: '<' is 0x3C and
// becomes 0x66, and a second pass turns 0x66 back into 0x3C. The unsigned casts keep the operation
// on plain byte values where char is signed.
void scrambleSaveText(std::string& text)
{
    for (char& c : text)
        c = static_cast<char>(static_cast<unsigned char>(c) ^ kScrambleByte);
}

void unscrambleSaveText(std::string& text)
{
    // Applying the same XOR again restores the text, so both directions share one routine and
    // cannot drift apart.
    scrambleSaveText(text);
}

std::string profileSaveFileName(int index)
{
    char name[64];
    std::snprintf(name, sizeof name, "profilesave%i%s.rvk", index, "");
    return name;
}

// The two parts are joined as they are, without a separator between them, so the directory path
// has to bring its own.
std::string profileSavePath(const std::string& fileName)
{
    return gameDocumentsPath() + fileName;
}

// Returns the plain text with its check comment still attached and not verified. A file that
// cannot be read and an empty file both give an empty string; load() needs to tell these cases
// apart and therefore reads the file itself.
std::string readSaveText(const std::string& fileName)
{
    std::string bytes;
    if (!readGameFile(profileSavePath(fileName), bytes))
        return std::string();
    unscrambleSaveText(bytes);
    return bytes;
}

// ---- writing ----

void PlayerProfile::writeProfileElement(XMLDocument& document, XMLElement* root)
{
    XMLElement* p = document.NewElement("Profile");
    // The profile's values go in front of the other children. The reader finds the element by
    // name, so it does not depend on this position.
    root->InsertFirstChild(p);
    NewspaperManager* news = NewspaperManager::sharedManager();
    CandiesInOfficeManager* candies = CandiesInOfficeManager::sharedManager();

    // The attribute names below are the file format: readProfileElement looks them up by the same
    // spelling, so renaming one here makes existing saves lose that value.
    p->SetAttribute("ProfileName", getString(ProfileValueName).c_str());
    setFlag(p, "Sound", getBool(ProfileValueSound));
    setFlag(p, "Music", getBool(ProfileValueMusic));
    p->SetAttribute("LastCaseCategoryID", getInt(ProfileValueLastCaseCategoryID));
    p->SetAttribute("Money", getInt(ProfileValueMoney));
    p->SetAttribute("Sugar", getInt(ProfileValueSugar));
    p->SetAttribute("SexID", getInt(ProfileValueSexID));
    p->SetAttribute("FanState", getInt(ProfileValueFanState));
    p->SetAttribute("VentilationState", getInt(ProfileValueVentilationState));
    p->SetAttribute("SecretPassageState", getInt(ProfileValueSecretPassageState));
    p->SetAttribute("SolvedCases", solvedCases);
    p->SetAttribute("NewspapersCount", newspapers);
    p->SetAttribute("Level", level);
    p->SetAttribute("ShowEndGamePopup", getInt(ProfileValueShowEndGamePopup));
    p->SetAttribute("EverPostedDetective", getInt(ProfileValueEverPostedDetective));
    p->SetAttribute("EverPostedOffice", getInt(ProfileValueEverPostedOffice));
    p->SetAttribute("EverBoughtCoins", getInt(ProfileValueEverBoughtCoins));
    p->SetAttribute("EverBoughtIAPs", getInt(ProfileValueEverBoughtIAPs));
    p->SetAttribute("EverHeardPhoneRing", getInt(ProfileValueEverHeardPhoneRing));
    setFlag(p, "SeenPointerAchievements", seenPointerAchievements);
    setFlag(p, "SeenPointerSavedEvidence", seenPointerSavedEvidence);
    setFlag(p, "ChineseCheck", chineseCheck);
    setFlag(p, "SeenPointerPoster", seenPointerPoster);
    setFlag(p, "IsCOPPAMet", coppaMet);
    p->SetAttribute("WatchedAdsToday", watchedAdsToday);
    p->SetAttribute("DayOfTheYear", adDay);
    // Written only when true. On reading, an absent attribute leaves the field as it was, so the
    // value in place before the read has to be the default.
    if (hasBoughtPromo)
        setFlag(p, "HasBoughtPromo", true);
    p->SetAttribute("LastSeenPromo", lastSeenPromo);
    if (resetActive)
        setFlag(p, "ResetActive", true);
    p->SetAttribute("StoryFailed", storyFailed);
    setInt64(p, "CheckTime", checkTime);
    setFlag(p, "RateDone", rateDone);
    p->SetAttribute("NextRateDayIn", nextRateDayIn);
    p->SetAttribute("CurrDay", currentDay);
    p->SetAttribute("CurrYear", currentYear);
    // This factor is held by the timer manager and not by the profile. Reading puts it back into
    // the same shared manager.
    setFloat(p, "TimersSettingModifier", CountdownTimerManager::sharedManager()->getSpeedFactor());
    p->SetAttribute("CheatedStarsCount", getInt(ProfileValueCheatedStarsCount));
    p->SetAttribute("miSpentStarsCount", getSpentStars());
    setFlag(p, "ChallengesActive", challengesActive);
    setFlag(p, "CashIn", cashIn);
    // The newspaper values live in the shared manager, so the save takes the state of the manager
    // at this moment, whichever profile is being written.
    p->SetAttribute("CurrentNewspaperStackSize", news->stackSize);
    p->SetAttribute("NewspapersMaxCount", news->getMaxNewspapers());
    p->SetAttribute("TopNewspaperCaseID", news->topNewspaperCaseId);
    p->SetAttribute("PreviouslyDoneNewspaperCaseID", news->previouslyDoneNewspaperCaseId);
    setFloat(p, "RedoDiscount", redoDiscount);
    p->SetAttribute("ToolsCountChange", toolsCountChange);
    p->SetAttribute("PoliceBuybackChange", policeBuybackChange);
    p->SetAttribute("ThiefBuybackChange", thiefBuybackChange);
    setFlag(p, "RotateNewspapers", rotateNewspapers);
    if (noName)
        setFlag(p, "NoName", true);
    p->SetAttribute("PlayDay", playDay);
    if (skipTransitions)
        setFlag(p, "SkipTransitions", true);
    p->SetAttribute("UpdatePopup", updatePopup);
    if (hadSecondPromo)
        setFlag(p, "HadSecondPromo", true);
    // -1 stands for no next article, the same value the reader uses when the attribute is absent.
    // The temporary string from to_string stays alive until SetAttribute returns.
    NewspaperArticle* article = NewspaperArticleRegistry::sharedRegistry()->getNextArticle();
    p->SetAttribute("NextNewspaperArticleID", article ? std::to_string(article->id).c_str() : "-1");
    setFlag(p, "BuyingMoreMovesEnabled", buyingMoreMovesEnabled);
    setFlag(p, "CandiesOfficeDeliveryEnabled", candies->enabled);
    setInt64(p, "CandiesOfficeDeliveryRequestTime", candies->requestTime);
}

// Writes one element per collection, each holding one child per entry. Mostly ids and changing
// state are stored; names, prices and other fixed data stay with the game's definitions, which
// readOwnElements finds again by id.
void PlayerProfile::writeOwnElements(XMLDocument& document, XMLElement* root)
{
    ProfileManager* manager = ProfileManager::getInstance();
    NewspaperManager* news = NewspaperManager::sharedManager();

    XMLElement* bonus = child(root, "BonusStuff");
    bonus->SetAttribute("BonusCaseReward", bonusCaseReward);
    // Every stored pair is written, and reading passes each one to addBonusProbability.
    for (const auto& entry : bonusProbabilities) {
        XMLElement* e = child(bonus, "BonusProbability");
        e->SetAttribute("ID", entry.first);
        setFloat(e, "Probability", entry.second);
    }

    XMLElement* puzzles = child(root, "PuzzlesDefinitions");
    // Kinds run from 1 to 21 and those without a definition are skipped. The weight is written for
    // every defined kind, changed or not, so a loaded save replaces the weight the definition
    // held.
    for (int kind = 1; kind <= 21; ++kind) {
        const PuzzleDefinition* definition = getPuzzleDefinition(kind);
        if (!definition)
            continue;
        XMLElement* e = child(puzzles, "PuzzleDef");
        e->SetAttribute("ID", kind);
        setFloat(e, "Value", definition->spawnWeight);
    }

    XMLElement* chains = child(root, "UnlockedChains");
    // Entries are written with their flag in both states, so a chain that is known but locked
    // stays distinguishable from one that has no entry.
    for (const auto& entry : unlockedChains) {
        XMLElement* e = child(chains, "Unlock");
        e->SetAttribute("ID", entry.first);
        setFlag(e, "Unlocked", entry.second);
    }

    XMLElement* challenges = child(root, "UnlockedChallenges");
    for (const auto& entry : unlockedChallenges) {
        XMLElement* e = child(challenges, "Entry");
        e->SetAttribute("ID", entry.first);
        setFlag(e, "Unlocked", entry.second);
    }

    XMLElement* tiers = child(root, "UnlockedNewspaperTiers");
    for (const auto& entry : news->getTiers()) {
        XMLElement* e = child(tiers, "Tier");
        e->SetAttribute("Tier", entry.first);
        setFlag(e, "Unlocked", entry.second);
    }

    XMLElement* awaiting = child(root, "AwaitingNewspapers");
    // The interval is a whole number written in float form; the reader converts it back to
    // int64_t. An interval of 86400 is stored as "86400".
    setFloat(awaiting, "TimerTime", static_cast<float>(news->getSpawnInterval()));
    // Start time and duration are stored instead of the remaining wait, so nothing in the file has
    // to be updated while time passes.
    for (Newspaper* newspaper : news->getAwaitingNewspapers()) {
        XMLElement* e = child(awaiting, "AwaitingNewspaper");
        setInt64(e, "RequestTime", newspaper->getStartTime());
        setInt64(e, "TimerSetting", newspaper->getDuration());
    }

    XMLElement* categories = child(root, "RecentlyUnlockedCaseCategories");
    for (int id : recentlyUnlockedCaseCategories)
        child(categories, "CaseCategory")->SetAttribute("ID", id);

    XMLElement* queue = child(root, "SlotsRewardsQueue");
    for (int id : slotsRewardsQueue)
        child(queue, "SlotsReward")->SetAttribute("ID", id);

    XMLElement* modified = child(root, "ModifiedSlotsRewards");
    // Only the rewards whose probability was changed are in this list. The reader refills the list
    // from this element, which keeps the changes in the next save too.
    for (const SlotsRewardDefinition* reward : modifiedSlotsRewards) {
        XMLElement* e = child(modified, "SlotsReward");
        e->SetAttribute("ID", reward->id);
        setFloat(e, "ModifiedProbability", reward->getProbability());
    }

    XMLElement* achievements = child(root, "Achievements");
    AchievementManager* achievementManager = AchievementManager::sharedManager();
    // Every index below the count is written, including achievements without progress. The id, not
    // the position, links an entry to its definition, so the order may change between saves.
    for (int i = 0; i < achievementManager->countAchievements(true); ++i) {
        const AchievementDefinition* definition = achievementManager->getAchievementAt(i);
        XMLElement* e = child(achievements, "Achievement");
        e->SetAttribute("ID", definition->id);
        e->SetAttribute("CurrentProgress", definition->progress);
        setFlag(e, "RewardTaken", definition->rewardTaken);
    }

    XMLElement* inApps = child(root, "InApps");
    // The price and text of an offer are not stored, only whether it is available.
    for (const InAppPurchaseObject* offer : manager->listInAppProducts()) {
        XMLElement* e = child(inApps, "Inapp");
        e->SetAttribute("ID", offer->kind);
        setFlag(e, "IsActive", offer->available);
    }

    XMLElement* office = child(root, "Office");
    // Saving can change the profile here: without a wall paint it takes paint 0 and keeps it
    // afterwards. If paint 0 does not exist either, the id 0 is written.
    if (!wallsPaint)
        wallsPaint = manager->getPaint(0);
    XMLElement* walls = document.NewElement("WallsPaint");
    walls->SetAttribute("ID", wallsPaint ? wallsPaint->id : 0);
    // InsertFirstChild is needed because NewElement only creates the element; until it is inserted
    // it is not part of the printed tree.
    office->InsertFirstChild(walls);
    XMLElement* paints = child(office, "UnlockedOfficePaints");
    for (const OfficePaint* paint : unlockedPaints) {
        XMLElement* e = child(paints, "UnlockedPaint");
        e->SetAttribute("ID", paint->id);
        setFlag(e, "IsBought", paint->isOwned());
        setFlag(e, "WasSeen", paint->isSeen());
    }
    XMLElement* items = child(office, "UnlockedItems");
    // Ownership, seen state and delivery are separate: an item can be bought and still wait for
    // delivery, in which case it also appears under AwaitingItems with its order time.
    for (const SingleFurnitureItemDescription* item : unlockedItems) {
        XMLElement* e = child(items, "UnlockedItem");
        e->SetAttribute("ID", item->id);
        setFlag(e, "IsBought", item->isOwned());
        setFlag(e, "WasSeen", item->isSeen());
        setFlag(e, "Delivered", item->delivered);
    }
    XMLElement* active = child(office, "ActiveItems");
    // The chosen items are gathered from the office categories, and only the id is stored. On
    // reading, the item itself leads back to its slot.
    for (const auto& entry : manager->getOfficeCategories())
        for (const SingleFurnitureItemDescription* item : entry.second->chosenItems())
            child(active, "ActiveItem")->SetAttribute("ID", item->id);
    XMLElement* ordered = child(office, "AwaitingItems");
    for (const auto& order : FurnitureDeliveryManager::sharedManager()->getOrders()) {
        XMLElement* e = child(ordered, "AwaitingItem");
        e->SetAttribute("ID", order.item->id);
        setInt64(e, "RequestTime", order.orderTime);
    }

    XMLElement* body = child(root, "DetectiveBody");
    XMLElement* unlockedParts = child(body, "UnlockedBodyParts");
    for (const CustomizationItem* part : unlockedBodyParts) {
        XMLElement* e = child(unlockedParts, "UnlockedBodyPart");
        e->SetAttribute("ID", part->id);
        // The owned value is reduced to a flag, so anything above 1 comes back as 1 after loading.
        setFlag(e, "IsBought", part->owned != 0);
        setFlag(e, "WasSeen", part->viewed);
    }
    XMLElement* activeParts = child(body, "ActiveBodyParts");
    // The list has one place per body slot, with null where nothing is chosen. Empty places are
    // left out, and the slot number is not written because the reader works it out again from the
    // part.
    for (const CustomizationItem* part : activeBodyParts) {
        if (!part)
            continue;
        XMLElement* e = child(activeParts, "ActiveBodyPart");
        e->SetAttribute("ID", part->id);
        // The position belongs to the part's category. A part without a category is written at 0,
        // 0, and the reader then ignores the position.
        setFloat(e, "PosX", part->category ? part->category->layerX : 0.0f);
        setFloat(e, "PosY", part->category ? part->category->layerY : 0.0f);
    }

    XMLElement* resources = child(root, "HigherTypeResourcesInfo");
    // Joins two maps that need not hold the same ids. With maxima {3:10} and quantities {3:4,
    // 5:2}, id 3 is written as 4 of 10 and id 5 as 2 with whatever getHigherResourceMax returns.
    // An id with only a maximum is written with quantity -1.
    std::map<int, std::pair<int, int>> merged;
    for (const auto& entry : higherResourceMaxima)
        merged[entry.first] = {getHigherResource(entry.first), entry.second};
    for (const auto& entry : higherResources)
        merged[entry.first] = {entry.second, getHigherResourceMax(entry.first)};
    for (const auto& entry : merged) {
        XMLElement* e = child(resources, "Resource");
        e->SetAttribute("ID", entry.first);
        e->SetAttribute("CurrentQuantity", entry.second.first);
        e->SetAttribute("MaxQuantity", entry.second.second);
    }
}

// Runs after the save listeners. The skill tree and the abilities append their own elements to the
// root; finishLoad looks for them as SkillList and AbilitiesList.
void PlayerProfile::writeClosingElements(XMLDocument& document, XMLElement* root)
{
    saveSkillTree(&document, root);
    Ability::saveAll(&document, root);

    XMLElement* thief = child(root, "ThiefInfo");
    // The case ids are written only while the contact is disabled, and readContacts reads them
    // only in that state. Both sides have to keep the same condition.
    setFlag(thief, "Enabled", thiefEnabled);
    if (!thiefEnabled)
        for (int id : thiefCases)
            child(thief, "Case")->SetAttribute("ID", id);
    XMLElement* police = child(root, "PoliceInfo");
    setFlag(police, "Enabled", policeEnabled);
    if (!policeEnabled)
        for (int id : policeCases)
            child(police, "Case")->SetAttribute("ID", id);

    // Without a running case the whole element is left out, and reading then leaves currentCase
    // alone.
    if (currentCase) {
        XMLElement* current = child(root, "CurrentCase");
        XMLElement* info = document.NewElement("CaseInfo");
        current->InsertFirstChild(info);
        // One element per step, completed or not. The reader takes the number of these elements as
        // the current step, so leaving out the unfinished ones would move the player back.
        for (const auto& step : currentCase->getCompletedSteps()) {
            XMLElement* e = child(info, "Minigame");
            e->SetAttribute("MinigameID", step.first);
            setFlag(e, "Completed", step.second);
        }
        XMLElement* resources = child(info, "Resources");
        // All 21 ids are written, zero quantities included, so that loading sets each resource
        // explicitly.
        for (int id = 1; id <= 21; ++id) {
            XMLElement* e = child(resources, "Resource");
            e->SetAttribute("ID", id);
            e->SetAttribute("Quantity", currentCase->getResource(id));
        }
        XMLElement* spawned = child(info, "ToBeSpawned");
        for (const auto& entry : currentCase->toBeSpawned) {
            XMLElement* e = child(spawned, "Entry");
            e->SetAttribute("ID", entry.first);
            // getHigherResource gives -1 without an entry, so the count is then the value plus 1.
            e->SetAttribute("Count", entry.second - getHigherResource(entry.first));
        }
        setFlag(info, "AddedOneTimeBonuses", currentCase->addedOneTimeBonuses);
        // Left out at zero; the reader calls resetRunState first and changes the tokens only if
        // the attribute is there.
        if (currentCase->casinoTokens != 0)
            info->SetAttribute("CasinoTokens", currentCase->casinoTokens);
        if (currentCase->secretCaseFoundThisPass)
            info->SetAttribute("SecretCaseFoundThisPass", "1");
        setFlag(info, "Failed", currentCase->failed);
        info->SetAttribute("CopBuybacks", currentCase->copBuybacks);
        info->SetAttribute("ThiefBuybacks", currentCase->thiefBuybacks);
        setFlag(info, "LastGameBoughtBack", currentCase->lastGameBoughtBack);
        setFlag(info, "HadBuyback", currentCase->hadBuyback);
        setFlag(info, "DifficultyCompleted", currentCase->difficultyCompleted);
        setFlag(info, "Started", currentCase->started);
        // This id is what readCurrentCase uses to find the case. If it leads to no case,
        // everything else in CaseInfo is ignored.
        info->SetAttribute("ID", currentCase->id);
    }

    XMLElement* social = child(root, "FacebookInfo");
    XMLElement* friends = child(social, "FBFriends");
    // Friend and invite ids are text and are stored without conversion, so leading zeros and long
    // ids survive.
    for (const std::string& id : socialFriends)
        child(friends, "Friend")->SetAttribute("ID", id.c_str());
    XMLElement* invites = child(social, "FBInvites");
    for (const std::string& id : socialInvites)
        child(invites, "Invite")->SetAttribute("ID", id.c_str());

    // Purchases still listed in "i.sv" whose grant this save already holds: after a crash before "i.sv" is
    // removed, the file must not grant them a second time.
    if (!pendingPurchases.empty()) {
        XMLElement* pending = child(root, "PendingPurchases");
        // Purchases that are listed but not yet granted are skipped: they still have to be granted
        // later, and every entry read from this element is marked as granted.
        for (const PendingPurchase& purchase : pendingPurchases) {
            if (!purchase.granted)
                continue;
            XMLElement* e = child(pending, "Purchase");
            e->SetAttribute("ID", purchase.productId);
            // The token identifies the single purchase, since the same product id can occur more
            // than once. finishLoad compares tokens, not ids.
            e->SetAttribute("Token", purchase.token.c_str());
        }
    }
}

// Builds the plain text without check comment or scrambling; save() adds both. The listeners
// receive pointers to a document that lives only during this call, so they have to add their
// elements before post returns and must not keep the pointers.
std::string PlayerProfile::buildSaveText()
{
    XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    XMLElement* root = document.NewElement("DetectiveSave");
    // parseDocument compares this number with its own kSaveVersion and refuses a higher one.
    root->SetAttribute("Version", kSaveVersion);
    document.InsertEndChild(root);
    writeProfileElement(document, root);
    writeOwnElements(document, root);
    // The place of this call fixes the order in the file: the listeners' elements come after the
    // profile's own and before skills, abilities and the current case.
    MinigameEventBus::post(new MinigameEventRequestSave(new RequestSaveData(root, &document)));
    writeClosingElements(document, root);
    tinyxml2::XMLPrinter printer;
    document.Print(&printer);
    // CStrSize counts the terminating null, so 101 means 100 characters of text. The check for
    // zero keeps the subtraction from going negative before the cast to size_t.
    return std::string(printer.CStr(), static_cast<size_t>(printer.CStrSize() > 0 ? printer.CStrSize() - 1 : 0));
}

bool PlayerProfile::save(const std::string& fileName)
{
    std::string text = buildSaveText();
    // The trailer is computed in full before it is appended, so the sum covers the document alone.
    // It must be added before scrambling, because load() unscrambles first and checks afterwards.
    text += checkTrailer(text);
    scrambleSaveText(text);
    makeGameDirectories(gameDocumentsPath());
    const std::string path = profileSavePath(fileName);
    // Asked before writing and used only to choose the message: a failed write leaves an earlier
    // save in place, but without one there is nothing on disk to return to.
    const bool hadSave = ::access(path.c_str(), F_OK) == 0;
    if (!writeFileAtomically(path, text)) {
        if (hadSave)
            gameLog("profile: could not save '%s'; the previous save is kept", fileName.c_str());
        else
            gameLog("profile: could not save '%s'; the game is not saved", fileName.c_str());
        return false;
    }
    return true;
}

// ---- reading ----

void PlayerProfile::readProfileElement(const XMLElement* p)
{
    // Without the element, all values handled here stay as they were, and the newspaper and candy
    // managers are not reset.
    if (!p)
        return;
    // An absent name becomes an empty string, because constructing text from a null pointer is not
    // allowed.
    setString(ProfileValueName, p->Attribute("ProfileName") ? p->Attribute("ProfileName") : "");
    // The platform's switches win over the saved ones.
    setBool(ProfileValueSound, IOSWrapper::isSoundEnabled());
    setBool(ProfileValueMusic, IOSWrapper::isMusicEnabled());
    if (has(p, "LastCaseCategoryID"))
        setInt(ProfileValueLastCaseCategoryID, readInt(p, "LastCaseCategoryID"));
    // Money, sugar and sex are set in any case, with 0 when absent, whereas the values guarded by
    // has() keep what they held.
    setInt(ProfileValueMoney, readInt(p, "Money"));
    setInt(ProfileValueSugar, readInt(p, "Sugar"));
    setInt(ProfileValueSexID, readInt(p, "SexID"));
    if (has(p, "FanState"))
        setInt(ProfileValueFanState, readInt(p, "FanState"));
    if (has(p, "VentilationState"))
        setInt(ProfileValueVentilationState, readInt(p, "VentilationState"));
    if (has(p, "SecretPassageState"))
        setInt(ProfileValueSecretPassageState, readInt(p, "SecretPassageState"));
    solvedCases = readInt(p, "SolvedCases");
    newspapers = readInt(p, "NewspapersCount", 0);
    // A level outside the table (a damaged or foreign file) is brought back into it.
    level = std::max(1, readInt(p, "Level"));
    // With 60 levels, a stored 99 becomes 60, and an absent or negative level has already become
    // 1. An empty table skips the cap, which would otherwise force the level down to 0.
    const int levels = ProfileManager::getInstance()->countLevels();
    if (levels > 0 && level > levels)
        level = levels;
    setInt(ProfileValueShowEndGamePopup, readInt(p, "ShowEndGamePopup", 0));
    setInt(ProfileValueEverPostedDetective, readInt(p, "EverPostedDetective", 0));
    setInt(ProfileValueEverPostedOffice, readInt(p, "EverPostedOffice", 0));
    setInt(ProfileValueEverBoughtCoins, readInt(p, "EverBoughtCoins", 0));
    setInt(ProfileValueEverBoughtIAPs, readInt(p, "EverBoughtIAPs", 0));
    setInt(ProfileValueEverHeardPhoneRing, readInt(p, "EverHeardPhoneRing", 0));
    optionalFlag(p, "SeenPointerAchievements", seenPointerAchievements);
    optionalFlag(p, "SeenPointerSavedEvidence", seenPointerSavedEvidence);
    optionalFlag(p, "ChineseCheck", chineseCheck);
    optionalFlag(p, "SeenPointerPoster", seenPointerPoster);
    // Unlike the other flags, this one needs a value of at least 1, so a negative number reads as
    // not met.
    if (has(p, "IsCOPPAMet"))
        coppaMet = readInt(p, "IsCOPPAMet") >= 1;
    optionalInt(p, "WatchedAdsToday", watchedAdsToday);
    optionalInt(p, "DayOfTheYear", adDay);
    optionalFlag(p, "HasBoughtPromo", hasBoughtPromo);
    optionalInt(p, "LastSeenPromo", lastSeenPromo);
    optionalFlag(p, "ResetActive", resetActive);
    optionalInt(p, "StoryFailed", storyFailed);
    if (has(p, "CheckTime"))
        checkTime = readInt64(p, "CheckTime");
    optionalFlag(p, "RateDone", rateDone);
    optionalInt(p, "NextRateDayIn", nextRateDayIn);
    optionalInt(p, "CurrDay", currentDay);
    optionalInt(p, "CurrYear", currentYear);
    if (has(p, "TimersSettingModifier"))
        CountdownTimerManager::sharedManager()->setSpeedFactor(readFloat(p, "TimersSettingModifier"));
    setInt(ProfileValueCheatedStarsCount, readInt(p, "CheatedStarsCount"));
    // Read with 0 as default, so a save without the attribute starts with no stars spent.
    setSpentStars(readInt(p, "miSpentStarsCount"));
    optionalFlag(p, "ChallengesActive", challengesActive);
    optionalFlag(p, "CashIn", cashIn);
    optionalFlag(p, "SlotMachine", slotMachine);

    NewspaperManager* news = NewspaperManager::sharedManager();
    // The manager outlives a single profile, so it is reset before this save's values go in.
    // Waiting newspapers are added later by readOwnElements; a reset after that point would come
    // too late.
    news->reset();
    news->stackSize = readInt(p, "CurrentNewspaperStackSize", 0);
    // The limit is held twice, in the profile and in the manager, and both are set from the same
    // number. The manager's default applies when the save has none.
    newspapersMaxCount = readInt(p, "NewspapersMaxCount", news->getDefaultMaxNewspapers());
    news->setMaxNewspapers(newspapersMaxCount);
    // -1 means no case for both ids; 0 as the default would be read as a case id.
    news->topNewspaperCaseId = readInt(p, "TopNewspaperCaseID", -1);
    news->previouslyDoneNewspaperCaseId = readInt(p, "PreviouslyDoneNewspaperCaseID", -1);

    if (has(p, "RedoDiscount"))
        redoDiscount = readFloat(p, "RedoDiscount");
    optionalInt(p, "ToolsCountChange", toolsCountChange);
    optionalInt(p, "PoliceBuybackChange", policeBuybackChange);
    optionalInt(p, "ThiefBuybackChange", thiefBuybackChange);
    optionalFlag(p, "RotateNewspapers", rotateNewspapers);
    optionalFlag(p, "NoName", noName);
    optionalInt(p, "PlayDay", playDay);
    // Taken from the platform on each load, so the saved value has no effect on the running game.
    skipTransitions = IOSWrapper::getSkipTransitions();
    optionalInt(p, "UpdatePopup", updatePopup);
    optionalFlag(p, "HadSecondPromo", hadSecondPromo);
    NewspaperArticleRegistry::sharedRegistry()->setNextArticle(readInt(p, "NextNewspaperArticleID", -1));
    buyingMoreMovesEnabled = true;

    CandiesInOfficeManager* candies = CandiesInOfficeManager::sharedManager();
    // Reset first, so that attributes absent from the save leave the manager's reset state and not
    // that of a profile loaded earlier.
    candies->reset();
    optionalFlag(p, "CandiesOfficeDeliveryEnabled", candies->enabled);
    if (has(p, "CandiesOfficeDeliveryRequestTime"))
        candies->requestTime = readInt64(p, "CandiesOfficeDeliveryRequestTime");
}

// Finds each element by name, so their order in the file is free and an absent one usually leaves
// the matching state alone. Many values go into definitions and managers shared by the whole game,
// and ids that no longer have a definition are skipped.
void PlayerProfile::readOwnElements(const XMLElement* root)
{
    ProfileManager* manager = ProfileManager::getInstance();
    NewspaperManager* news = NewspaperManager::sharedManager();

    if (const XMLElement* bonus = root->FirstChildElement("BonusStuff")) {
        optionalInt(bonus, "BonusCaseReward", bonusCaseReward);
        for (const XMLElement* e = bonus->FirstChildElement("BonusProbability"); e;
             e = e->NextSiblingElement("BonusProbability"))
            addBonusProbability(readInt(e, "ID"), readFloat(e, "Probability"));
    }

    if (const XMLElement* puzzles = root->FirstChildElement("PuzzlesDefinitions")) {
        for (const XMLElement* e = puzzles->FirstChildElement("PuzzleDef"); e; e = e->NextSiblingElement("PuzzleDef"))
            if (PuzzleDefinition* definition = getPuzzleDefinition(readInt(e, "ID")))
                definition->spawnWeight = readFloat(e, "Value");
    }

    if (const XMLElement* awaiting = root->FirstChildElement("AwaitingNewspapers")) {
        // The float text is cut to whole units when converted; without the attribute the manager
        // keeps its interval.
        if (has(awaiting, "TimerTime"))
            news->setSpawnInterval(static_cast<int64_t>(readFloat(awaiting, "TimerTime")));
        for (const XMLElement* e = awaiting->FirstChildElement("AwaitingNewspaper"); e;
             e = e->NextSiblingElement("AwaitingNewspaper"))
            news->restoreWaitingNewspaper(readInt64(e, "RequestTime"), readInt64(e, "TimerSetting"));
    }

    if (const XMLElement* categories = root->FirstChildElement("RecentlyUnlockedCaseCategories")) {
        // Entries are added behind whatever the list already holds, so it has to be empty before
        // the document is read.
        for (const XMLElement* e = categories->FirstChildElement("CaseCategory"); e;
             e = e->NextSiblingElement("CaseCategory"))
            recentlyUnlockedCaseCategories.push_back(readInt(e, "ID"));
    }

    // Cleared even if the element is absent, so a save without a queue gives an empty one.
    slotsRewardsQueue.clear();
    if (const XMLElement* queue = root->FirstChildElement("SlotsRewardsQueue")) {
        for (const XMLElement* e = queue->FirstChildElement("SlotsReward"); e; e = e->NextSiblingElement("SlotsReward"))
            slotsRewardsQueue.push_back(readInt(e, "ID"));
    }

    modifiedSlotsRewards.clear();
    if (const XMLElement* modified = root->FirstChildElement("ModifiedSlotsRewards")) {
        for (const XMLElement* e = modified->FirstChildElement("SlotsReward"); e;
             e = e->NextSiblingElement("SlotsReward")) {
            // The definition is shared, and the probability is changed in it directly. The pointer
            // goes into the list so that the next save writes the change again.
            SlotsRewardDefinition* reward = manager->getSlotsReward(readInt(e, "ID"));
            if (!reward)
                continue;
            modifiedSlotsRewards.push_back(reward);
            reward->setProbability(readFloat(e, "ModifiedProbability"));
        }
    }

    if (const XMLElement* tiers = root->FirstChildElement("UnlockedNewspaperTiers")) {
        for (const XMLElement* e = tiers->FirstChildElement("Tier"); e; e = e->NextSiblingElement("Tier"))
            news->setTierUnlocked(readInt(e, "Tier"), readFlag(e, "Unlocked"));
    }

    if (const XMLElement* achievements = root->FirstChildElement("Achievements")) {
        AchievementManager* achievementManager = AchievementManager::sharedManager();
        // Ids the workbook no longer has are skipped; the others keep their progress.
        for (const XMLElement* e = achievements->FirstChildElement(); e; e = e->NextSiblingElement()) {
            AchievementDefinition* definition = achievementManager->findAchievement(readInt(e, "ID"));
            if (!definition)
                continue;
            definition->progress = readInt(e, "CurrentProgress");
            definition->rewardTaken = readFlag(e, "RewardTaken");
        }
    }

    if (const XMLElement* inApps = root->FirstChildElement("InApps")) {
        for (const XMLElement* e = inApps->FirstChildElement("Inapp"); e; e = e->NextSiblingElement("Inapp"))
            if (InAppPurchaseObject* offer = manager->getInAppProduct(readInt(e, "ID")))
                offer->available = readFlag(e, "IsActive");
    }

    if (const XMLElement* office = root->FirstChildElement("Office")) {
        if (const XMLElement* paints = office->FirstChildElement("UnlockedOfficePaints")) {
            // Cleared only when the save has this element; otherwise the paints unlocked so far
            // stay.
            unlockedPaints.clear();
            for (const XMLElement* e = paints->FirstChildElement("UnlockedPaint"); e;
                 e = e->NextSiblingElement("UnlockedPaint")) {
                OfficePaint* paint = manager->getPaint(readInt(e, "ID"));
                if (!paint)
                    continue;
                unlockedPaints.push_back(paint);
                paint->setOwned(readFlag(e, "IsBought"));
                paint->setSeen(readFlag(e, "WasSeen"));
            }
        }
        if (const XMLElement* walls = office->FirstChildElement("WallsPaint"))
            wallsPaint = manager->getPaint(readInt(walls, "ID"));
        const XMLElement* items = office->FirstChildElement("UnlockedItems");
        const XMLElement* first = items ? items->FirstChildElement() : nullptr;
        // The first saved item decides for the whole group: only if the game still knows it are
        // the unlocked items replaced and the active items read. Otherwise the profile keeps the
        // items it had, instead of ending up with an empty office.
        if (first && manager->getOfficeItem(readInt(first, "ID"))) {
            unlockedItems.clear();
            for (const XMLElement* e = first; e; e = e->NextSiblingElement()) {
                SingleFurnitureItemDescription* item = manager->getOfficeItem(readInt(e, "ID"));
                if (!item)
                    continue;
                unlockedItems.push_back(item);
                // Being listed is what marks an item as unlocked; the file has no separate
                // attribute for it.
                item->unlocked = true;
                item->setOwned(readFlag(e, "IsBought"));
                item->setSeen(readFlag(e, "WasSeen"));
                // When the attribute is absent the item keeps its own delivered state, whereas
                // bought and seen would turn false.
                if (has(e, "Delivered"))
                    item->delivered = readFlag(e, "Delivered");
            }
            if (const XMLElement* active = office->FirstChildElement("ActiveItems")) {
                for (const XMLElement* e = active->FirstChildElement("ActiveItem"); e;
                     e = e->NextSiblingElement("ActiveItem")) {
                    SingleFurnitureItemDescription* item = manager->getOfficeItem(readInt(e, "ID"));
                    if (!item)
                        continue;
                    // The item's action lists are registered with the profile before it is
                    // selected in its slot. An item without a slot still contributes its lists.
                    for (ActionList* list : item->getActionLists())
                        addActionList(list);
                    if (item->slot)
                        item->slot->select(item);
                }
            }
        }
        // Has to come before addOrder, so that the orders read below are not purged again. The
        // else branch purges as well, which makes it happen for every document.
        FurnitureDeliveryManager::purge();
        if (const XMLElement* ordered = office->FirstChildElement("AwaitingItems")) {
            for (const XMLElement* e = ordered->FirstChildElement("AwaitingItem"); e;
                 e = e->NextSiblingElement("AwaitingItem"))
                if (SingleFurnitureItemDescription* item = manager->getOfficeItem(readInt(e, "ID")))
                    FurnitureDeliveryManager::sharedManager()->addOrder(item, readInt64(e, "RequestTime"));
        }
    } else {
        FurnitureDeliveryManager::purge();
    }

    const XMLElement* body = root->FirstChildElement("DetectiveBody");
    const XMLElement* unlockedParts = body ? body->FirstChildElement("UnlockedBodyParts") : nullptr;
    if (unlockedParts) {
        unlockedBodyParts.clear();
        // One empty place per configurator category. The vector must have its size before
        // setActiveBodyPart stores into it by slot index.
        activeBodyParts.assign(manager->getConfiguratorCategories().size(), nullptr);
        for (const XMLElement* e = unlockedParts->FirstChildElement("UnlockedBodyPart"); e;
             e = e->NextSiblingElement("UnlockedBodyPart")) {
            CustomizationItem* part = manager->getConfiguratorItem(readInt(e, "ID"));
            if (!part)
                continue;
            // Free parts count as owned whatever the file says: price 0 with IsBought 0 still
            // gives owned.
            const bool owned = readFlag(e, "IsBought") || part->price == 0;
            part->setOwned(owned ? 1 : 0);
            part->setViewed(readFlag(e, "WasSeen"));
            part->unlocked = true;
            // Parts with the same group key are unlocked together. Ownership is passed on only
            // when this part is owned; an unowned part does not take it away from the others. The
            // other members are not added to unlockedBodyParts, which lists only parts named in
            // the file.
            if (const std::vector<CustomizationItem*>* group = manager->getConfiguratorGroup(part->groupKey)) {
                for (CustomizationItem* member : *group) {
                    member->unlocked = true;
                    if (owned)
                        member->setOwned(1);
                }
            }
            unlockedBodyParts.push_back(part);
        }
        if (const XMLElement* activeParts = body->FirstChildElement("ActiveBodyParts")) {
            for (const XMLElement* e = activeParts->FirstChildElement("ActiveBodyPart"); e;
                 e = e->NextSiblingElement("ActiveBodyPart")) {
                CustomizationItem* part = manager->getConfiguratorItem(readInt(e, "ID"));
                if (!part)
                    continue;
                // The position is stored on the category, so it applies to whichever part of that
                // category is shown. If several active parts share a category, the last one read
                // sets it.
                if (part->category) {
                    part->category->layerX = readFloat(e, "PosX");
                    part->category->layerY = readFloat(e, "PosY");
                }
                setActiveBodyPart(bodySlotIndex(part), part);
            }
        }
    }

    if (const XMLElement* resources = root->FirstChildElement("HigherTypeResourcesInfo")) {
        // An empty element is treated like an absent one: both maps keep their entries. They are
        // cleared only when there is at least one resource to put in.
        if (resources->FirstChildElement("Resource")) {
            higherResources.clear();
            higherResourceMaxima.clear();
            for (const XMLElement* e = resources->FirstChildElement("Resource"); e;
                 e = e->NextSiblingElement("Resource")) {
                // Assignment through the index operator means that of two entries with the same id
                // the later one counts.
                higherResources[readInt(e, "ID")] = readInt(e, "CurrentQuantity");
                higherResourceMaxima[readInt(e, "ID")] = readInt(e, "MaxQuantity");
            }
        }
    }

    // emplace does not replace, so an id already in the map keeps its flag, and of two entries
    // with the same id the first one counts.
    if (const XMLElement* chains = root->FirstChildElement("UnlockedChains")) {
        for (const XMLElement* e = chains->FirstChildElement("Unlock"); e; e = e->NextSiblingElement("Unlock"))
            unlockedChains.emplace(readInt(e, "ID"), readFlag(e, "Unlocked"));
    }
    if (const XMLElement* challenges = root->FirstChildElement("UnlockedChallenges")) {
        for (const XMLElement* e = challenges->FirstChildElement("Entry"); e; e = e->NextSiblingElement("Entry")) {
            const int id = readInt(e, "ID");
            const bool unlocked = readFlag(e, "Unlocked");
            unlockedChallenges.emplace(id, unlocked);
            // The task manager learns of each unlocked challenge from the file's flag, even when
            // the map already held the id.
            if (unlocked)
                TaskManager::getInstance()->addChallengeLevel(id);
        }
    }
}

void PlayerProfile::readCurrentCase(const XMLElement* root)
{
    const XMLElement* current = root->FirstChildElement("CurrentCase");
    const XMLElement* info = current ? current->FirstChildElement("CaseInfo") : nullptr;
    if (!info)
        return;
    // The case object comes from the game's own set and is not created here. An unknown id leaves
    // currentCase as it was.
    Case* c = Case::getCase(readInt(info, "ID"));
    if (!c)
        return;
    currentCase = c;
    // Must come before the reads below: most of them change a field only if its attribute is there
    // and otherwise rely on the reset state.
    c->resetRunState();
    if (has(info, "AddedOneTimeBonuses"))
        c->addedOneTimeBonuses = readFlag(info, "AddedOneTimeBonuses");
    optionalInt(info, "CasinoTokens", c->casinoTokens);
    optionalFlag(info, "SecretCaseFoundThisPass", c->secretCaseFoundThisPass);
    if (has(info, "Failed"))
        c->setFailed(readFlag(info, "Failed"));
    optionalInt(info, "CopBuybacks", c->copBuybacks);
    optionalInt(info, "ThiefBuybacks", c->thiefBuybacks);
    optionalFlag(info, "LastGameBoughtBack", c->lastGameBoughtBack);
    optionalFlag(info, "HadBuyback", c->hadBuyback);
    optionalFlag(info, "DifficultyCompleted", c->difficultyCompleted);
    optionalFlag(info, "Started", c->started);
    if (const XMLElement* resources = info->FirstChildElement("Resources")) {
        for (const XMLElement* e = resources->FirstChildElement("Resource"); e; e = e->NextSiblingElement("Resource"))
            c->setResource(readInt(e, "ID"), readInt(e, "Quantity"));
    }
    // Counts elements, not completed ones: three Minigame entries of which two are completed give
    // step 3.
    int steps = 0;
    for (const XMLElement* e = info->FirstChildElement("Minigame"); e; e = e->NextSiblingElement("Minigame")) {
        c->setMinigameCompleted(readInt(e, "MinigameID"), readFlag(e, "Completed"));
        ++steps;
    }
    c->setCurrentStep(steps);
    if (const XMLElement* spawned = info->FirstChildElement("ToBeSpawned")) {
        // The writer takes off the profile's stored quantity (-1 without one); the stored quantities are
        // already read, so adding it back gives the count the case had. Taken as written, the count would
        // drift with every save and load.
        for (const XMLElement* e = spawned->FirstChildElement("Entry"); e; e = e->NextSiblingElement("Entry")) {
            const int id = readInt(e, "ID");
            // Example: a count of 3 with a stored quantity of 5 is written as -2, and -2 + 5 gives
            // 3 again. Without a stored quantity it is written as 3 + 1 = 4, and 4 - 1 gives 3.
            // This needs readOwnElements to have run first.
            c->toBeSpawned.emplace(id, readInt(e, "Count") + getHigherResource(id));
        }
    }
}

void PlayerProfile::readContacts(const XMLElement* root)
{
    if (const XMLElement* thief = root->FirstChildElement("ThiefInfo")) {
        // Without the Enabled attribute the whole element is ignored, case list included, and the
        // contact keeps its state.
        if (has(thief, "Enabled")) {
            thiefEnabled = readFlag(thief, "Enabled");
            if (!thiefEnabled)
                for (const XMLElement* e = thief->FirstChildElement("Case"); e; e = e->NextSiblingElement("Case"))
                    thiefCases.push_back(readInt(e, "ID"));
        }
    }
    if (const XMLElement* police = root->FirstChildElement("PoliceInfo")) {
        if (has(police, "Enabled")) {
            policeEnabled = readFlag(police, "Enabled");
            if (!policeEnabled)
                for (const XMLElement* e = police->FirstChildElement("Case"); e; e = e->NextSiblingElement("Case"))
                    policeCases.push_back(readInt(e, "ID"));
        }
    }
}

void PlayerProfile::readCases(const XMLElement* root)
{
    const XMLElement* cases = root->FirstChildElement("Cases");
    if (!cases)
        return;
    for (const XMLElement* e = cases->FirstChildElement(); e; e = e->NextSiblingElement()) {
        // The fallback -1 keeps an entry without an id from being taken for case 0.
        Case* c = Case::getCase(readInt(e, "ID", -1));
        if (!c)
            continue;
        // Can only open a case: one that is already unlocked stays so even if the file says 0.
        if (!c->unlocked && has(e, "Unlocked"))
            c->unlocked = readFlag(e, "Unlocked");
        c->setFinished(readFlag(e, "Finished"));
        // A save with case 4 finished but the flag unset gets it set here, with one analytics
        // event. The flag is then true and is written by the next save, so this does not repeat.
        // It relies on readProfileElement having read cashIn already.
        if (c->id == 4 && c->finished && !cashIn) {
            cashIn = true;
            IOSWrapper::logAnalyticsEvent(AnalyticsEvent::makeBonusCluesFix(new AnalyticsEvent));
        }
        c->starCount = readInt(e, "StarCount");
        c->solved = readFlag(e, "Solved");
        optionalInt(e, "TimesFailed", c->timesFailed);
        optionalFlag(e, "GotCandyOnSuspects", c->gotCandyOnSuspects);
        optionalInt(e, "Attempts", c->attempts);
        // Comes after the solved flag and the star count are set, so the case passes on its loaded
        // state.
        if (c->solved)
            c->propagateSolution();
        if (const XMLElement* flurry = e->FirstChildElement("Flurry")) {
            if (const char* text = flurry->Attribute("SkillsUseHistory"))
                c->skillsUseHistory = text;
            if (const char* text = flurry->Attribute("ToolsUseHistory"))
                c->toolsUseHistory = text;
            optionalInt(flurry, "CandiesSpentOnMoreMoves", c->candiesSpentOnMoreMoves);
            if (has(flurry, "MinigameTime"))
                c->minigameTime = readFloat(flurry, "MinigameTime");
        }
        optionalFlag(e, "HadCashIn", c->hadCashIn);
        optionalFlag(e, "PuzzlesEntered", c->puzzlesEntered);
        optionalFlag(e, "UnlockedWithCandies", c->unlockedWithCandies);
        if (const XMLElement* rooms = e->FirstChildElement("RoomSaveData")) {
            for (const XMLElement* r = rooms->FirstChildElement(); r; r = r->NextSiblingElement()) {
                // Absent attributes give 0 in the entry, and each entry is added behind those the
                // case already has.
                RoomRewardEntry entry;
                entry.roomID = readInt(r, "roomID");
                entry.furnitureID = readInt(r, "furnitureID");
                entry.itemID = readInt(r, "itemID");
                entry.amount = readInt(r, "amount");
                c->roomRewards.push_back(entry);
            }
        }
    }
}

// Does the work that needs all saved values in place: it informs the listeners, restores skills
// and abilities, and derives stars, level, progress and sound from what was read. Most steps
// depend on an earlier one.
void PlayerProfile::finishLoad(XMLDocument& document, XMLElement* root)
{
    if (const XMLElement* social = root->FirstChildElement("FacebookInfo")) {
        if (const XMLElement* friends = social->FirstChildElement("FBFriends"))
            for (const XMLElement* e = friends->FirstChildElement("Friend"); e; e = e->NextSiblingElement("Friend"))
                if (const char* id = e->Attribute("ID"))
                    socialFriends.push_back(id);
        if (const XMLElement* invites = social->FirstChildElement("FBInvites"))
            for (const XMLElement* e = invites->FirstChildElement("Invite"); e; e = e->NextSiblingElement("Invite"))
                if (const char* id = e->Attribute("ID"))
                    socialInvites.push_back(id);
    }

    if (const XMLElement* pending = root->FirstChildElement("PendingPurchases")) {
        for (const XMLElement* e = pending->FirstChildElement("Purchase"); e; e = e->NextSiblingElement("Purchase")) {
            const char* token = e->Attribute("Token");
            if (!token || !has(e, "ID"))
                continue;
            // A purchase already in the list is left as it is, so the same token never appears
            // twice through this loop.
            const bool known = std::any_of(pendingPurchases.begin(), pendingPurchases.end(),
                                           [token](const PendingPurchase& p) { return p.token == token; });
            if (!known)
                pendingPurchases.push_back({readInt(e, "ID"), token, true});
        }
    }

    // The listeners read their own elements from the same root. They have to finish during this
    // call, because the document belongs to parseDocument and ends with it.
    MinigameEventBus::post(new MinigameEventRequestLoad(new RequestSaveData(root, &document)));

    if (const XMLElement* skills = root->FirstChildElement("SkillList"))
        loadSkillTree(skills);
    if (const XMLElement* abilities = root->FirstChildElement("AbilitiesList"))
        Ability::loadAll(abilities);
    // Follows the loading of both the skill tree and the abilities, and runs even when the save
    // holds neither.
    refreshSkillTreeAvailability();

    // 0 means that no sex was chosen. Layout 1 is then loaded, with the second argument true to
    // mark that case.
    const int gender = getInt(ProfileValueSexID);
    if (gender != 0)
        DetectiveBody::loadPartLayout(gender, false);
    else
        DetectiveBody::loadPartLayout(1, true);

    // The total is brought up to date from the loaded progress before it is read on the next line.
    updateTotalStars();
    int total = getTotalStars();
    if (currentPlayerProfile() != this)
        total = addSaturated(total, getInt(ProfileValueCheatedStarsCount));
    ProfileManager* manager = ProfileManager::getInstance();
    // -1 stands for no such level. The comparison with the largest int prevents level + 1 from
    // overflowing. The check is made once, so a load raises the level by one at most.
    const int next = level < std::numeric_limits<int>::max() ? manager->getLevelThreshold(level + 1) : -1;
    // Past the last row there is no next level: a load never raises it.
    if (next >= 0 && total >= next)
        ++level;
    // Looked up after a possible rise, so both thresholds belong to the new level. With thresholds
    // 40 and 60 and 45 stars the progress is 5 / 20 = 0.25. Equal thresholds give 1.0, which
    // avoids dividing by zero, and so does the last level. Without a threshold for the level
    // itself the progress is unchanged.
    const int t = manager->getLevelThreshold(level);
    const int u = level < std::numeric_limits<int>::max() ? manager->getLevelThreshold(level + 1) : -1;
    if (t >= 0 && u >= 0)
        levelProgress = u > t ? static_cast<float>((static_cast<double>(total) - t) / (static_cast<double>(u) - t)) : 1.0f;
    else if (t >= 0)
        levelProgress = 1.0f;

    // Chain 17 is open in every loaded profile. This comes after the chains were read, so a saved
    // 0 does not win.
    setChainUnlocked(17, true);

    AudioManager* audio = AudioManager::getInstance();
    // Uses the two values readProfileElement took from the platform, so the audio follows the
    // platform's switches.
    audio->setMusicOn(getBool(ProfileValueMusic));
    audio->setSoundOn(getBool(ProfileValueSound));

    // If item 51 is the one selected in its slot, its delivery is announced again, so listeners
    // react as they would to a fresh delivery. This has to wait until the active items have been
    // selected.
    SingleFurnitureItemDescription* phone = manager->getOfficeItem(51);
    if (phone && phone->slot && phone->slot->isSelected(phone))
        MinigameEventBus::post(new MinigameEventFurnitureDelivered(new SpecialEventData<int>(phone->id, phone->id, 1)));
}

// All checks come before the first change, so any result other than Read leaves the profile and
// the cases untouched. From resetAllCaseProgress on there is no way back.
SaveReadResult PlayerProfile::parseDocument(const std::string& text)
{
    if (!checkMatches(text))
        return SaveReadResult::Unreadable;
    XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    // The same settings as in buildSaveText: entities are translated and whitespace is kept, so
    // names come back as they were written. The check comment behind the root is legal XML and
    // needs no removal.
    if (document.Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS)
        return SaveReadResult::Unreadable;
    XMLElement* root = document.FirstChildElement("DetectiveSave");
    if (!root)
        return SaveReadResult::Unreadable;
    // Kept apart from Unreadable because the callers differ: parse() reports it as success, load()
    // as failure. Nothing has been read in this case.
    if (!root->Attribute("Version"))
        return SaveReadResult::NoVersion;
    // Only higher versions are refused; equal and lower ones are read, with absent attributes
    // covered by defaults.
    if (readInt(root, "Version") > kSaveVersion)
        return SaveReadResult::TooNew;

    // Cases are shared by all profiles, so the progress of one loaded earlier has to go first;
    // several case fields are only written when their attribute exists.
    resetAllCaseProgress();
    // The order matters: readCases needs cashIn from the profile element, readCurrentCase needs
    // the resource quantities from readOwnElements, and finishLoad needs everything before it.
    readProfileElement(root->FirstChildElement("Profile"));
    readOwnElements(root);
    readCurrentCase(root);
    readContacts(root);
    readCases(root);
    finishLoad(document, root);
    return SaveReadResult::Read;
}

// Takes plain text, already unscrambled, and does not reset the profile first. Returns 1 for a
// document that was read and also for one without a version, otherwise 0.
int PlayerProfile::parse(const std::string& text)
{
    switch (parseDocument(text)) {
    case SaveReadResult::Read:
    case SaveReadResult::NoVersion:
        return 1;
    case SaveReadResult::TooNew:
    case SaveReadResult::Unreadable:
        break;
    }
    // Not a save document: report it, so the caller never stores the untouched profile as if it had been read.
    return 0;
}

// Resets before touching the file, so after false the profile is in its reset state and not in its
// earlier one. A file that does not exist also gives false, but without a message.
bool PlayerProfile::load(const std::string& fileName)
{
    reset("");
    const std::string path = profileSavePath(fileName);
    std::string text;
    if (!readGameFile(path, text)) {
        // There but not readable: keep it out of the way of the next save as well.
        if (access(path.c_str(), F_OK) == 0) {
            // setFileAside returns the name the file was given, which is needed for the message.
            const std::string aside = setFileAside(path, ".unreadable");
            gameLog("profile: save '%s' cannot be read; kept as '%s'", fileName.c_str(), aside.c_str());
        }
        return false;
    }
    unscrambleSaveText(text);
    const SaveReadResult result = parseDocument(text);
    // Only a full read counts here. A document without a version is set aside under ".unreadable",
    // although parse() accepts it.
    if (result == SaveReadResult::Read)
        return true;
    // Whatever this build cannot read stays on disk under another name, so no later save replaces it.
    const char* why = result == SaveReadResult::TooNew ? "written by a newer version" : "unreadable";
    // The suffix keeps the two reasons apart on disk: a ".newer" file can be read by a later
    // build, which the other kind does not promise.
    const std::string aside = setFileAside(path, result == SaveReadResult::TooNew ? ".newer" : ".unreadable");
    gameLog("profile: save '%s' is %s; kept as '%s'", fileName.c_str(), why, aside.c_str());
    return false;
}

// The caller owns the returned profile and has to delete it; null means the save was not read.
// Loading also changes the shared managers, cases and definitions, so it affects more than the
// returned object.
PlayerProfile* PlayerProfile::loadFromFile(const std::string& fileName)
{
    // The name is a placeholder: load() resets the profile and then takes the name from the save.
    PlayerProfile* profile = new PlayerProfile("NAME_NOT_LOADED");
    if (!profile->load(fileName)) {
        delete profile;
        return nullptr;
    }
    return profile;
}
