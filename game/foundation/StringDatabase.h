// The string table "stringdb.csv" for the current language, and the one loaded case dialogue script.
// Created on first use (the language is chosen from the settings or the device); lives for the whole process.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The string table's file in the content folder.
constexpr char kStringTableFile[] = "stringdb.csv";

class DialogScript;
struct DialogLine;
struct DialogText;

enum StringLanguage {
    kLanguageEnglish = 0,
    kLanguageGerman = 1,
    kLanguagePolish = 2,
    kLanguageChinese = 3,
    kLanguageCount = 4,
};

class StringDatabase {
public:
    static StringDatabase* getInstance();
    // Forgets the table (tests); the next getInstance chooses and loads again.
    static void destroyForTests();

    ~StringDatabase();

    // The text of the key in the current language; "" when the key is not in the table. A copy, so it stays
    // valid across a language switch.
    std::string getText(const std::string& key) const;
    bool hasText(const std::string& key) const { return texts_.count(key) != 0; }

    int getLanguage() const { return language_; }
    bool isLanguageChosen() const { return languageChosen_; }
    // Marks the language as chosen; a new language is stored in the settings, loaded and, when asked,
    // shown again by every localised node of the running scene.
    void setLanguage(int index, bool relocalize);
    int nextLanguage() const { return (language_ + 1) % kLanguageCount; }
    // After a profile switch: takes the settings' language unless one was chosen in this process.
    void reloadForSettings();

    // Loads a case's dialogue script unless it is the one already held.
    void loadCaseTexts(const std::string& fileName);
    // The lines of a section of the held script; null when absent or when no script is held.
    const std::vector<DialogLine>* findCaseText(const std::string& entryKey) const;
    const std::string& getCaseScriptFile() const { return caseScriptFile_; }

    // Parses table bytes for the current language (first row of a key wins); used by the loader and the fuzzer.
    static void parseTable(const std::string& bytes, int language, std::map<std::string, std::string>& texts);
    size_t size() const { return texts_.size(); }

private:
    StringDatabase();
    void chooseLanguage();
    void load();

    int language_ = kLanguageEnglish;
    std::map<std::string, std::string> texts_;
    std::unique_ptr<DialogScript> caseScript_;
    std::string caseScriptFile_;
    bool languageChosen_ = false;
};

// The female text when the line has one and the current profile's detective is a woman (SexID 2), else the
// default text.
const std::string& getGenderText(const DialogText& entry);
// Replaces the question "is the detective a woman?" (tests); an empty function asks the current profile again.
void setFemaleDetectiveQuery(std::function<bool()> query);
