// What every start of a case does once it is paid for, whoever starts it (the case selector, and later the
// newspaper screen, the shortage offer, the replay button and the first case's tutorial).
#pragma once

class Case;

// Clears the case's last run, remembers its category as the last one used, posts "Start Case" (the profile
// manager makes the case current) and "Case started", and gives the case the resources stored for it.
void beginCaseRun(Case* c);
