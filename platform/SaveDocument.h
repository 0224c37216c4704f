// The cloud copy of the player's profile: one document whose whole content is the profile's save text
// (unscrambled) as UTF-8. One is made for each transfer and dropped when its completion has run.
#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

class SaveDocument {
public:
    // A text longer than this is refused before it is decoded.
    static constexpr size_t kMaxContentBytes = 1024 * 1024;

    explicit SaveDocument(std::string fileURL) : fileURL_(std::move(fileURL)) {}

    const std::string& fileURL() const { return fileURL_; }
    // The text, or none when the content was refused (not UTF-8, or too long).
    const std::optional<std::string>& mpData() const { return mpData_; }
    void setMpData(std::string text) { mpData_ = std::move(text); }

    // Takes the file's bytes; always true. Bytes that are not valid UTF-8 or longer than the cap give no text.
    bool loadFromContents(const std::string& bytes);
    // The UTF-8 bytes of the text (none: empty).
    std::string contentsForType() const;

    // Writes the content to the document's file, overwriting it; the completion says whether it was saved.
    void saveToURL(std::function<void(bool success)> completion) const;
    // Reads the document's file into the text; false when the file could not be read.
    void openWithCompletionHandler(std::function<void(bool success)> completion);

private:
    std::string fileURL_;
    std::optional<std::string> mpData_;
};

// Whether the bytes are well-formed UTF-8 (shortest forms, no surrogates, at most U+10FFFF).
bool isValidUtf8(const std::string& bytes);
