// One dialogue file in memory: sections by key, each the lines of that key in file order.
// Rows are "key|kind|voice|speaker|-|-|male|female|..." with one male/female pair per language.
#pragma once
#include <map>
#include <string>
#include <vector>

// How a dialogue frame shows a line.
enum DialogLineKind {
    kDialogLineText = 0,      // "txt": read by other screens, not shown in a frame
    kDialogLineDialogue = 1,  // "dlg"
    kDialogLineMonologue = 2, // "mlg"
    kDialogLinePhone = 3,     // any other word ("tel")
};

DialogLineKind dialogLineKind(const std::string& text);

struct DialogText {
    std::string maleText;
    std::string femaleText;
    bool hasFemale = false;
};

struct DialogLine {
    int speaker = 0; // 0 is the detective
    DialogLineKind kind = kDialogLineText;
    int voice = 0;
    std::vector<DialogText> texts; // string-table language order
};

class DialogScript {
public:
    // Reads and parses a bundle file; an unreadable file gives an empty script.
    explicit DialogScript(const std::string& fileName);
    DialogScript() = default;

    // Parses file bytes (the same rules; for tests and tools).
    static DialogScript fromText(const std::string& bytes);

    // The section's lines, or null when the key is absent; a found section is never empty.
    const std::vector<DialogLine>* findSection(const std::string& key) const;
    size_t sectionCount() const { return sections_.size(); }

private:
    void parse(const std::string& bytes);
    std::map<std::string, std::vector<DialogLine>> sections_;
};
