// Fuzzes the sound-file decoding path: both ways the engine reads a file (raw linear-PCM bytes, and
// decoding to 16-bit), plus seeking and rewinding as the music player does.
#include "host/audio/SoundFileDecoder.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" {
#include <libavutil/log.h>
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        av_log_set_level(AV_LOG_QUIET);
        return true;
    }();
    (void)quiet;
    // Small limits keep each run short; a file claiming more is refused, as it would be in the game.
    static auto decoder = host::audio::makeFfmpegSoundFileDecoder({8u * 1024 * 1024, 8, 384000});
    std::vector<uint8_t> bytes(data, data + size);

    if (auto file = decoder->openMemory(bytes, "fuzz.wav")) {
        std::vector<uint8_t> raw;
        file->readAllBytes(raw);
    }
    if (auto file = decoder->openMemory(bytes, "fuzz.aac")) {
        std::vector<int16_t> pcm;
        file->readAllFrames16(pcm);
        if (file->seek(0.01)) {
            int16_t chunk[512];
            file->readFrames16(chunk, 512 / (file->format().channels > 0 ? file->format().channels : 1));
        }
        if (file->rewind()) {
            std::vector<int16_t> again;
            file->readAllFrames16(again);
        }
    }
    return 0;
}
