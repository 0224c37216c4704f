// Texts read from a case's dialogue file outside a dialogue (the client's name and the teaser on the case file).
#pragma once
#include <string>
#include <vector>

struct DialogLine;
struct DialogText;

// The first line of the entry in the current language (its female text when asked and present), or "" when the
// file or entry is missing. Reading another case's file never replaces the script the string table holds,
// because a dialogue on screen may still be reading it; the string table only takes the file when it holds none.
std::string readCaseFileText(const std::string& fileName, const char* entryKey, bool female);
// The current language's text of an entry's first line; null when the entry is missing or has no line.
const DialogText* firstLineText(const std::vector<DialogLine>* lines);
// Tests only: forgets the scripts kept for reading.
void clearCaseFileTexts();
