/*
 * Keeps typed values as text in a map, filled from an XML file and written back only by
 * synchronize. The setters change memory alone, so changes not synchronized are lost at exit or
 * when useFile switches files. Getters convert the text on each read and do not check the stored
 * type.
 */
#include "host/defaults/UserDefaults.h"

#include "host/files/DataFiles.h"

#include <cstdio>
#include <cstdlib>
#include <tinyxml2.h>

namespace host::defaults {

UserDefaults& UserDefaults::standard()
{
    // Never deleted, so it stays usable while other static objects are destroyed at exit.
    static UserDefaults* instance = [] {
        auto* defaults = new UserDefaults();
        defaults->path_ = host::files::dataFilePath("userdefaults.xml");
        defaults->load();
        return defaults;
    }();
    return *instance;
}

void UserDefaults::useFile(const std::string& path)
{
    UserDefaults& defaults = standard();
    defaults.path_ = path;
    defaults.values_.clear();
    defaults.load();
}

// Adds to the map without clearing it, which is why useFile empties it first. Incomplete entries
// are skipped, and a repeated key keeps its last value.
void UserDefaults::load()
{
    tinyxml2::XMLDocument document;
    if (document.LoadFile(path_.c_str()) != tinyxml2::XML_SUCCESS)
        return; // no file yet: every key is absent
    const tinyxml2::XMLElement* root = document.FirstChildElement("defaults");
    if (!root)
        return;
    for (const tinyxml2::XMLElement* entry = root->FirstChildElement(); entry; entry = entry->NextSiblingElement()) {
        const char* key = entry->Attribute("key");
        const char* value = entry->Attribute("value");
        if (!key || !value)
            continue;
        Value stored;
        const std::string kind = entry->Name();
        // Any element name other than bool or int is taken as a string, including the "string"
        // that synchronize writes.
        stored.type = kind == "bool" ? 'b' : kind == "int" ? 'i' : 's';
        stored.text = value;
        values_[key] = stored;
    }
}

bool UserDefaults::boolForKey(const std::string& key) const
{
    auto found = values_.find(key);
    if (found == values_.end())
        return false;
    // A string value works too: "12" and "true" read as true, "yes" as false.
    return std::atoi(found->second.text.c_str()) != 0 || found->second.text == "true";
}

int UserDefaults::intForKey(const std::string& key) const
{
    auto found = values_.find(key);
    return found == values_.end() ? 0 : std::atoi(found->second.text.c_str());
}

std::string UserDefaults::stringForKey(const std::string& key) const
{
    auto found = values_.find(key);
    return found == values_.end() ? std::string() : found->second.text;
}

void UserDefaults::setBool(const std::string& key, bool value)
{
    values_[key] = Value{'b', value ? "1" : "0"};
}

void UserDefaults::setInt(const std::string& key, int value)
{
    values_[key] = Value{'i', std::to_string(value)};
}

void UserDefaults::setString(const std::string& key, const std::string& value)
{
    values_[key] = Value{'s', value};
}

void UserDefaults::remove(const std::string& key)
{
    values_.erase(key);
}

bool UserDefaults::synchronize()
{
    tinyxml2::XMLDocument document;
    tinyxml2::XMLElement* root = document.NewElement("defaults");
    document.InsertEndChild(root);
    for (const auto& [key, value] : values_) {
        tinyxml2::XMLElement* entry =
            document.NewElement(value.type == 'b' ? "bool" : value.type == 'i' ? "int" : "string");
        entry->SetAttribute("key", key.c_str());
        entry->SetAttribute("value", value.text.c_str());
        root->InsertEndChild(entry);
    }
    tinyxml2::XMLPrinter printer;
    document.Print(&printer);
    // CStrSize counts the terminating zero, which must not end up in the file.
    return host::files::replaceFile(path_, std::string(printer.CStr(), static_cast<size_t>(printer.CStrSize() - 1)),
                                    "defaults");
}

} // namespace host::defaults
