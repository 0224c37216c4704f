#include "game/foundation/CaseTexts.h"

#include "game/caseflow/DialogScript.h"
#include "game/foundation/StringDatabase.h"

#include <map>
#include <memory>

namespace {

// Scripts of the cases whose texts were read while another case's script was held; kept for the run
// (a case selector asks every listed case) and never handed out, so nothing can point into them.
std::map<std::string, std::unique_ptr<DialogScript>>& sideScripts()
{
    static std::map<std::string, std::unique_ptr<DialogScript>> scripts;
    return scripts;
}

const std::vector<DialogLine>* findLines(StringDatabase* strings, const std::string& fileName, const char* entryKey)
{
    if (strings->getCaseScriptFile().empty())
        strings->loadCaseTexts(fileName);
    if (strings->getCaseScriptFile() == fileName)
        return strings->findCaseText(entryKey);
    auto& scripts = sideScripts();
    auto it = scripts.find(fileName);
    if (it == scripts.end())
        it = scripts.emplace(fileName, std::make_unique<DialogScript>(fileName)).first;
    return it->second->findSection(entryKey);
}

} // namespace

std::string readCaseFileText(const std::string& fileName, const char* entryKey, bool female)
{
    if (fileName.empty() || !entryKey)
        return std::string();
    StringDatabase* strings = StringDatabase::getInstance();
    const DialogText* text = firstLineText(findLines(strings, fileName, entryKey));
    if (!text)
        return std::string();
    return (female && text->hasFemale) ? text->femaleText : text->maleText;
}

const DialogText* firstLineText(const std::vector<DialogLine>* lines)
{
    if (!lines || lines->empty())
        return nullptr;
    const DialogLine& first = lines->front();
    const int language = StringDatabase::getInstance()->getLanguage();
    if (language < 0 || language >= static_cast<int>(first.texts.size()))
        return nullptr;
    return &first.texts[static_cast<size_t>(language)];
}

void clearCaseFileTexts()
{
    sideScripts().clear();
}
