// The image decoder over libpng, libjpeg and libtiff; the format is told by the bytes.
#pragma once
#include "host/image/ImageDecoder.h"

namespace host {

class CodecImageDecoder : public ImageDecoder {
public:
    bool decode(const uint8_t* bytes, size_t length, DecodedImage& out, std::string* why = nullptr) override;
};

// One decoder per format; each fills `out` fully or leaves it empty and sets `why`.
bool decodePng(const uint8_t* bytes, size_t length, const DecodeLimits& limits, DecodedImage& out, std::string& why);
bool decodeJpeg(const uint8_t* bytes, size_t length, const DecodeLimits& limits, DecodedImage& out, std::string& why);
bool decodeTiff(const uint8_t* bytes, size_t length, const DecodeLimits& limits, DecodedImage& out, std::string& why);

// Shared size check: false (with a reason) for empty or oversized pictures.
bool sizeAllowed(uint64_t width, uint64_t height, const DecodeLimits& limits, std::string& why);

} // namespace host
