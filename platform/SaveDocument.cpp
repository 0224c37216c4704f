/*
 * Moves a save text between memory and a cloud file, checking the bytes on the way in. A read
 * passes its bytes to loadFromContents, which keeps them only if they are within the size cap and
 * valid UTF-8; a write sends the current text, or nothing when there is none. A completed read
 * therefore does not prove that a text exists: callers look at mpData as well.
 */
#include "platform/SaveDocument.h"

#include "host/cloud/CloudContainer.h"

#include <memory>

bool isValidUtf8(const std::string& bytes)
{
    size_t i = 0;
    const size_t n = bytes.size();
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        size_t length = 0;
        // The smallest code point that needs this length. It exposes overlong forms: C0 80 decodes
        // to 0, below 0x80, and is refused.
        unsigned int lowest = 0;
        unsigned int code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xe0) == 0xc0) {
            length = 2;
            lowest = 0x80;
            code = c & 0x1f;
        } else if ((c & 0xf0) == 0xe0) {
            length = 3;
            lowest = 0x800;
            code = c & 0x0f;
        } else if ((c & 0xf8) == 0xf0) {
            length = 4;
            lowest = 0x10000;
            code = c & 0x07;
        } else {
            return false;
        }
        // A sequence cut off at the end is refused before its missing bytes are read.
        if (i + length > n)
            return false;
        for (size_t k = 1; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xc0) != 0x80)
                return false;
            // Each following byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            code = (code << 6) | (next & 0x3f);
        }
        if (code < lowest || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return false;
        i += length;
    }
    return true;
}

bool SaveDocument::loadFromContents(const std::string& bytes)
{
    // The length is tested first, so an oversized content is not scanned. Refused bytes also clear
    // any earlier text.
    if (bytes.size() > kMaxContentBytes || !isValidUtf8(bytes))
        mpData_.reset();
    else
        mpData_ = bytes;
    return true;
}

std::string SaveDocument::contentsForType() const
{
    return mpData_ ? *mpData_ : std::string();
}

void SaveDocument::saveToURL(std::function<void(bool success)> completion) const
{
    host::cloud::writeDocument(fileURL_, contentsForType(), std::move(completion));
}

void SaveDocument::openWithCompletionHandler(std::function<void(bool success)> completion)
{
    // The caller keeps the document until the completion has run.
    host::cloud::readDocument(fileURL_, kMaxContentBytes,
                              [this, completion = std::move(completion)](bool ok, const std::string& bytes) {
                                  // A failed read leaves the earlier text in place.
                                  if (ok)
                                      loadFromContents(bytes);
                                  if (completion)
                                      completion(ok);
                              });
}
