// The demo game's definitions, loaded once per fuzzing process, with a documents folder of its own and one
// current profile that every input is read into.
#pragma once

class PlayerProfile;

PlayerProfile* profileFuzzWorld();
