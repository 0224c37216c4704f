// Device-wide settings that outlive the profiles: the text language and the German-user flag,
// kept in "settings.rvk" in the documents folder. One object, created at launch and never destroyed.
#pragma once
#include <string>

class Settings {
public:
    static void create();
    // Null before create().
    static Settings* getInstance();

    // True at once when already loaded; false (values kept) when the file cannot be opened.
    bool load();
    // Writes the file through a temporary file renamed into place; false when nothing could be written.
    bool save();

    // -1 until a language has been chosen.
    int getLanguage() const { return language_; }
    void setLanguage(int language) { language_ = language; }
    // True when the flag is set or the device language is German.
    bool isGermanUser() const;
    void setGermanUser(bool german) { germanUser_ = german; }
    bool isLoaded() const { return loaded_; }

    static std::string filePath();
    // Forgets the object (tests).
    static void destroyForTests();

private:
    Settings() = default;

    int language_ = -1;
    bool germanUser_ = false;
    bool loaded_ = false;
};
