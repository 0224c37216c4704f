// Starting a case straight from the command line: profile 0 continued (or made), the sheets the game never
// drops loaded, the case started as the case selector starts it (without its price) at the given step, and
// the scene of that step's minigame built.
#pragma once
#include <string>

namespace app {

// False with a one-line reason when the case is unknown or has no minigame at that step; nothing is changed
// then. Needs the game's definitions loaded.
bool checkCaseStart(int caseId, int step, std::string& error);
// Starts it (after checkCaseStart said yes).
void startCase(int caseId, int step);

} // namespace app
