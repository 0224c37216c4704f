// The program's trace of the game: one line per event posted on the bus ("event 25 kEventStartCase
// payload=..."), one per sound call that reaches the audio back end ("sound effect 63 snd_063.aac").
#pragma once
#include <string>

using GameTraceWriter = void (*)(const std::string& line);

// Starts writing through the writer; null stops it.
void installGameTrace(GameTraceWriter writer);

// Writes one line to the trace when one is installed (the action queue's lines).
void writeGameTrace(const std::string& line);
