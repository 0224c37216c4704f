/*
 * Keeps the one Settings object and carries its two values to and from a small XML file. create
 * has to run before getInstance returns an object, and load then fills the fields. The setters
 * change memory only, so a new value outlives the run only after save.
 */
#include "game/foundation/Settings.h"

#include "game/foundation/DeviceLanguage.h"
#include "game/foundation/GameResources.h"

#include <memory>
#include <tinyxml2.h>

namespace {

std::unique_ptr<Settings>& instanceSlot()
{
    static std::unique_ptr<Settings> instance;
    return instance;
}

constexpr int kLanguageCount = 4;

} // namespace

void Settings::create()
{
    // A second call keeps the object and its values. Plain new is used because make_unique cannot
    // reach the private constructor.
    if (!instanceSlot())
        instanceSlot().reset(new Settings());
}

Settings* Settings::getInstance()
{
    return instanceSlot().get();
}

void Settings::destroyForTests()
{
    instanceSlot().reset();
}

std::string Settings::filePath()
{
    return gameDocumentsPath() + "settings.rvk";
}

bool Settings::load()
{
    // The file is read once, so a later call cannot overwrite values changed since.
    if (loaded_)
        return true;
    std::string bytes;
    if (!readGameFile(filePath(), bytes))
        return false;
    // Line ends are dropped before parsing, so one-line and multi-line files read the same.
    std::string joined;
    joined.reserve(bytes.size());
    for (char c : bytes) {
        if (c != '\n' && c != '\r')
            joined += c;
    }
    tinyxml2::XMLDocument document;
    document.Parse(joined.c_str(), joined.size());
    const tinyxml2::XMLElement* element = document.FirstChildElement("Settings");
    if (element) {
        int language = 0;
        if (element->QueryIntAttribute("Language", &language) != tinyxml2::XML_NO_ATTRIBUTE) {
            // An index the string table has no column for would blank every text: choose again instead.
            if (language < -1 || language >= kLanguageCount) {
                gameLog("settings: language %d in '%s' is out of range; choosing from the device again", language,
                        filePath().c_str());
                // -1 counts as not chosen yet. With four languages a stored 3 passes, while a
                // stored 4 ends up here.
                language = -1;
            }
            language_ = language;
        }
        int german = 0;
        if (element->QueryIntAttribute("IsGermanUser", &german) != tinyxml2::XML_NO_ATTRIBUTE)
            germanUser_ = german == 1;
    } else {
        gameLog("settings: '%s' holds no Settings element; defaults kept", filePath().c_str());
    }
    // Also set when the Settings element was missing, so such a file is not tried again.
    loaded_ = true;
    return true;
}

bool Settings::save()
{
    tinyxml2::XMLDocument document;
    tinyxml2::XMLElement* element = document.NewElement("Settings");
    element->SetAttribute("Language", language_);
    element->SetAttribute("IsGermanUser", germanUser_ ? 1 : 0);
    document.InsertEndChild(element);
    tinyxml2::XMLPrinter printer;
    document.Print(&printer);
    // The folder must exist before the file can be written into it.
    makeGameDirectories(gameDocumentsPath());
    return writeGameFileAtomically(filePath(), printer.CStr());
}

bool Settings::isGermanUser() const
{
    // On a German device the answer stays true even with the flag cleared.
    return germanUser_ || currentDeviceLanguage() == kDeviceLanguageGerman;
}
