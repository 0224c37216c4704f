// Shared constants of the audio engine: play result codes, notification names, table sizes, and the
// log line every audio class writes.
#pragma once
#include "engine/core/CCLog.h"

namespace engine {

// Result codes of starting a sound; any other value is the OpenAL source name that plays it.
constexpr unsigned int CDPlayRefused = 0xFEEDBAB;  // disabled, not functioning, buffer not loaded, group blocked
constexpr unsigned int CDNoSource = 0xFEEDFAC;     // no free source, or OpenAL failed to play

constexpr int CD_SOURCE_LIMIT = 32;
constexpr int CD_BUFFERS_START = 64;
constexpr int CD_BUFFERS_INCREMENT = 16;
// Buffer ids above this are refused instead of growing the table without bound.
constexpr int CD_BUFFER_ID_LIMIT = 4096;
constexpr float CD_DEFAULT_MIXER_RATE = 44100.0f;

// Buffer states.
constexpr int CD_BS_EMPTY = 0;
constexpr int CD_BS_LOADED = 1;
constexpr int CD_BS_FAILED = 2;

extern const char* const kCDN_BadAlContext;
extern const char* const kCDN_AsynchLoadComplete;
extern const char* const kCDN_AudioManagerInitialised;

} // namespace engine

#define CD_LOG(...) ::engine::CCLog("Audio: " __VA_ARGS__)
