/*
 * Looks up the game's texts in the chosen language. The first getInstance settles the language
 * from Settings or the device and then reads just that language's column, so changing the language
 * means reading the table again. The dialogue of a case is held apart, as one script replaced when
 * another file is named. For lines with a female variant, getGenderText picks the wording by the
 * detective's sex.
 */
#include "game/foundation/StringDatabase.h"

#include "game/caseflow/DialogScript.h"
#include "game/foundation/DetLocalizedObject.h"
#include "game/foundation/DeviceLanguage.h"
#include "game/foundation/GameResources.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/foundation/Settings.h"
#include "game/foundation/TextHelpers.h"

namespace {

std::unique_ptr<StringDatabase>& instanceSlot()
{
    static std::unique_ptr<StringDatabase> instance;
    return instance;
}

std::function<bool()>& femaleQuery()
{
    static std::function<bool()> query;
    return query;
}

int languageForDevice(int deviceLanguage)
{
    switch (deviceLanguage) {
    case kDeviceLanguageChinese: return kLanguageChinese;
    case kDeviceLanguageGerman: return kLanguageGerman;
    case kDeviceLanguagePolish: return kLanguagePolish;
    default: return kLanguageEnglish;
    }
}

bool validLanguage(int index)
{
    return index >= 0 && index < kLanguageCount;
}

} // namespace

// Settings should exist and be loaded before the first call, because the language is chosen here
// once.
StringDatabase* StringDatabase::getInstance()
{
    std::unique_ptr<StringDatabase>& slot = instanceSlot();
    if (!slot) {
        slot.reset(new StringDatabase());
        slot->chooseLanguage();
        slot->load();
    }
    return slot.get();
}

void StringDatabase::destroyForTests()
{
    instanceSlot().reset();
}

StringDatabase::StringDatabase() = default;
StringDatabase::~StringDatabase() = default;

void StringDatabase::chooseLanguage()
{
    Settings* settings = Settings::getInstance();
    if (!settings)
        return;
    // The device's language is saved as the choice, so a later change on the device no longer
    // alters it.
    if (settings->getLanguage() == -1) {
        language_ = languageForDevice(currentDeviceLanguage());
        settings->setLanguage(language_);
        settings->save();
    } else if (validLanguage(settings->getLanguage())) {
        language_ = settings->getLanguage();
    }
}

// Column 0 holds the key and language n sits in column n + 1: for language 1 the row
// "KEY"|"a"|"b"|"c" gives b. Row 0 is the heading and is skipped. A '|' splits even inside quotes.
void StringDatabase::parseTable(const std::string& bytes, int language, std::map<std::string, std::string>& texts)
{
    if (!validLanguage(language))
        return;
    const size_t column = static_cast<size_t>(language) + 1;
    std::vector<std::string> rows = splitString(bytes, '\n');
    for (size_t r = 1; r < rows.size(); ++r) {
        std::vector<std::string> cells = splitString(rows[r], '|');
        // Short rows (the empty piece after the final newline above all) hold no text for this language.
        if (cells.size() <= column)
            continue;
        // emplace keeps the first text when a key occurs twice.
        texts.emplace(removeCharacter(cells[0], '"'), removeCharacter(cells[column], '"'));
    }
}

void StringDatabase::load()
{
    std::string bytes;
    if (!readGameFile(resolveGameResource(kStringTableFile), bytes))
        gameLog("strings: cannot read 'stringdb.csv'; labels show their keys");
    parseTable(bytes, language_, texts_);
}

// An unknown key and an empty text look the same to the caller.
std::string StringDatabase::getText(const std::string& key) const
{
    auto found = texts_.find(key);
    return found == texts_.end() ? std::string() : found->second;
}

void StringDatabase::setLanguage(int index, bool relocalize)
{
    // Set before the checks, so even a repeated or rejected index stops reloadForSettings from
    // changing the language later.
    languageChosen_ = true;
    if (index == language_)
        return;
    if (!validLanguage(index)) {
        gameLog("strings: language %d does not exist (0 to %d); keeping %d", index, kLanguageCount - 1, language_);
        return;
    }
    language_ = index;
    if (Settings* settings = Settings::getInstance()) {
        settings->setLanguage(index);
        settings->save();
    }
    // Needed before loading, since parseTable does not replace keys already there and the old
    // language would remain.
    texts_.clear();
    load();
    if (relocalize)
        relocalizeRunningScene();
}

// For settings read after this object was made: takes over their language unless setLanguage has
// been called. An unchosen or invalid one leaves the language alone, but the table is still read
// again.
void StringDatabase::reloadForSettings()
{
    if (languageChosen_)
        return;
    Settings* settings = Settings::getInstance();
    if (!settings)
        return;
    if (validLanguage(settings->getLanguage()))
        language_ = settings->getLanguage();
    texts_.clear();
    load();
}

// Naming the same file again keeps the parsed script. Another name frees the old one first, and
// with it the lines findCaseText returned.
void StringDatabase::loadCaseTexts(const std::string& fileName)
{
    if (fileName == caseScriptFile_)
        return;
    caseScript_.reset();
    caseScript_ = std::make_unique<DialogScript>(fileName);
    caseScriptFile_ = fileName;
}

const std::vector<DialogLine>* StringDatabase::findCaseText(const std::string& entryKey) const
{
    return caseScript_ ? caseScript_->findSection(entryKey) : nullptr;
}

namespace {

bool currentDetectiveIsWoman()
{
    const std::function<bool()>& query = femaleQuery();
    // A query that has been set replaces the profile lookup entirely. Without a query or a
    // profile, the male text is used.
    if (query)
        return query();
    PlayerProfile* profile = ProfileManager::getInstance()->getCurrentProfile();
    return profile && profile->getInt(ProfileValueSexID) == 2;
}

} // namespace

// Returns a reference into the entry, so the entry must outlive its use.
const std::string& getGenderText(const DialogText& entry)
{
    if (entry.hasFemale && currentDetectiveIsWoman())
        return entry.femaleText;
    return entry.maleText;
}

// Passing an empty function brings the profile lookup back.
void setFemaleDetectiveQuery(std::function<bool()> query)
{
    femaleQuery() = std::move(query);
}
