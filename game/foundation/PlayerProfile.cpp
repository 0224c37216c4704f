#include "game/foundation/PlayerProfile.h"

#include "game/foundation/CaseDefinitions.h"
#include "game/minigames/board/PuzzleDefinition.h"

#include <algorithm>

namespace {
// Text cells hold at most 2047 bytes.
constexpr size_t kMaxTextBytes = 2047;

std::function<PlayerProfile*()>& providerSlot()
{
    static std::function<PlayerProfile*()> provider;
    return provider;
}
} // namespace

PlayerProfile* currentPlayerProfile()
{
    const auto& provider = providerSlot();
    return provider ? provider() : nullptr;
}

void setCurrentProfileProvider(std::function<PlayerProfile*()> provider)
{
    providerSlot() = std::move(provider);
}

PlayerProfile::PlayerProfile(const std::string& name)
{
    setString(ProfileValueName, name);
    setBool(ProfileValueSound, true);
    setBool(ProfileValueMusic, true);
    setInt(ProfileValueMoney, 0);
    setInt(ProfileValueSugar, 0);
    setInt(ProfileValueLastCaseCategoryID, 3);
    setInt(ProfileValueCheatedStarsCount, 0);
    setInt(ProfileValueSexID, 0);
    setInt(ProfileValueVentilationState, 1);
    setInt(ProfileValueFanState, 1);
    for (int key = ProfileValueShowEndGamePopup; key <= ProfileValueSecretPassageState; ++key)
        setInt(key, 0);
    resetHigherResourceTables();
}

void PlayerProfile::setInt(int key, int value)
{
    Value& v = values[key];
    v.kind = Value::Int;
    v.number = value;
}

int PlayerProfile::getInt(int key) const
{
    auto it = values.find(key);
    return it == values.end() ? 0 : it->second.number;
}

void PlayerProfile::setBool(int key, bool value)
{
    Value& v = values[key];
    v.kind = Value::Bool;
    v.flag = value;
}

bool PlayerProfile::getBool(int key) const
{
    auto it = values.find(key);
    return it != values.end() && it->second.flag;
}

void PlayerProfile::setString(int key, const std::string& text)
{
    Value& v = values[key];
    v.kind = Value::Text;
    v.text = text.substr(0, kMaxTextBytes);
}

std::string PlayerProfile::getString(int key) const
{
    auto it = values.find(key);
    return it == values.end() ? std::string() : it->second.text;
}

void PlayerProfile::resetHigherResourceTables()
{
    higherResources.clear();
    higherResourceMaxima.clear();
    for (int id = 1; id <= 21; ++id) {
        const PuzzleDefinition* definition = getPuzzleDefinition(id);
        if (definition && definition->level == 2) {
            higherResourceMaxima[id] = 0;
            higherResources[id] = 0;
        }
    }
}

void PlayerProfile::setHigherResource(int id, int quantity)
{
    auto max = higherResourceMaxima.find(id);
    if (max == higherResourceMaxima.end())
        return;
    auto current = higherResources.find(id);
    if (current != higherResources.end())
        current->second = quantity;
    else
        higherResources[id] = std::min(quantity, max->second);
}

int PlayerProfile::getHigherResource(int id) const
{
    auto it = higherResources.find(id);
    return it == higherResources.end() ? -1 : it->second;
}

int PlayerProfile::getHigherResourceMax(int id) const
{
    auto it = higherResourceMaxima.find(id);
    return it == higherResourceMaxima.end() ? -1 : it->second;
}

void PlayerProfile::addHigherResourceMax(int id, int amount)
{
    auto it = higherResourceMaxima.find(id);
    if (it != higherResourceMaxima.end())
        it->second += amount;
}

void PlayerProfile::clearHigherResources()
{
    higherResources.clear();
    for (int id = 1; id <= 21; ++id)
        setHigherResource(id, 0);
}

void PlayerProfile::addRecentlyUnlockedCaseCategory(int category)
{
    if (category == 3 || isCaseCategoryRecentlyUnlocked(category))
        return;
    recentlyUnlockedCaseCategories.push_back(category);
}

bool PlayerProfile::isCaseCategoryRecentlyUnlocked(int category) const
{
    if (category == 3)
        return false;
    return std::find(recentlyUnlockedCaseCategories.begin(), recentlyUnlockedCaseCategories.end(), category) !=
           recentlyUnlockedCaseCategories.end();
}

void PlayerProfile::removeRecentlyUnlockedCaseCategory(int category)
{
    auto it = std::find(recentlyUnlockedCaseCategories.begin(), recentlyUnlockedCaseCategories.end(), category);
    if (it != recentlyUnlockedCaseCategories.end())
        recentlyUnlockedCaseCategories.erase(it);
}
