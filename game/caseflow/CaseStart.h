// The steps every way of starting a case shares once it is paid for: a fresh run, the case made current
// ("Start Case", 25) and "Case started" (54). Callers add their own steps around it.
#pragma once

class Case;

// Resets the case's run state; remembers its category unless `forNewspaper`; then `between` (may be null) and
// the two posts.
void beginCaseRun(Case* caseRecord, bool forNewspaper, void (*between)() = nullptr);
