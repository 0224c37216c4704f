// One row of the sound table: a file to play for a sound id, with its loudness.
#pragma once
#include <string>

struct SoundDefinition {
    int id = 0;
    std::string file;     // with its extension, relative to the sound folder
    float volume = 100;   // percent
    bool loop = false;    // kept from the table; callers decide whether an effect loops
};
