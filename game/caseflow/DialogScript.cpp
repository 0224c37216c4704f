/*
 * Turns the bytes of a dialogue file into lines grouped by key. Both ways of making a filled
 * script end in parse, which cuts the bytes into rows and cells and appends each accepted row to
 * its key's section, even when rows of other keys stand between. Lookups hand out pointers into
 * the map, so they last no longer than the script.
 */
#include "game/caseflow/DialogScript.h"

#include "game/foundation/DefinitionsWorkbook.h"
#include "game/foundation/GameResources.h"
#include "game/foundation/TextHelpers.h"

DialogLineKind dialogLineKind(const std::string& text)
{
    if (text == "txt")
        return kDialogLineText;
    if (text == "dlg")
        return kDialogLineDialogue;
    if (text == "mlg")
        return kDialogLineMonologue;
    return kDialogLinePhone;
}

DialogScript::DialogScript(const std::string& fileName)
{
    std::string bytes;
    if (readGameFile(resolveGameResource(fileName), bytes))
        parse(bytes);
}

DialogScript DialogScript::fromText(const std::string& bytes)
{
    DialogScript script;
    script.parse(bytes);
    return script;
}

void DialogScript::parse(const std::string& bytes)
{
    std::vector<std::string> rows = splitString(bytes, '\n');
    // The header and the piece after the last newline are never lines.
    if (rows.size() < 3)
        return;
    for (size_t r = 1; r + 1 < rows.size(); ++r) {
        std::vector<std::string> cells = splitString(rows[r], '|');
        if (cells.size() < 4)
            continue; // too short to be a line
        // Quotes go after the split, so a bar inside quotes still divides cells.
        for (std::string& cell : cells)
            cell = removeCharacter(cell, '"');
        DialogLine line;
        line.kind = dialogLineKind(cells[1]);
        line.voice = workbookInt(cells[2].c_str());
        line.speaker = workbookInt(cells[3].c_str());
        // Ten cells give the pairs 6-7 and 8-9, so two languages; a last cell without a partner is
        // dropped.
        for (size_t c = 6; c + 1 < cells.size(); c += 2) {
            DialogText text;
            text.maleText = cells[c];
            text.femaleText = cells[c + 1];
            text.hasFemale = !text.femaleText.empty();
            line.texts.push_back(std::move(text));
        }
        sections_[cells[0]].push_back(std::move(line));
    }
}

const std::vector<DialogLine>* DialogScript::findSection(const std::string& key) const
{
    auto found = sections_.find(key);
    return found == sections_.end() ? nullptr : &found->second;
}
