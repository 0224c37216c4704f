// What every start of a case does once it is paid for, whoever starts it (the case selector, the newspaper
// screen, the shortage offer, and later the replay button and the first case's tutorial).
#pragma once

class Case;

// Clears the case's last run, remembers its category as the last one used (not for a newspaper case), posts
// "Start Case" (the profile manager makes the case current) and "Case started", and gives the case the
// resources stored for it.
void beginCaseRun(Case* c, bool rememberCategory = true);
