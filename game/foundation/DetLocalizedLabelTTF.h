// A system-font label that shows the text of a string-table key and shows it again when the language changes.
// A key missing from the table shows the key itself.
#pragma once
#include "engine/render/CCLabelTTF.h"
#include "game/foundation/DetLocalizedObject.h"

#include <string>

class DetLocalizedLabelTTF : public engine::CCLabelTTF, public DetLocalizedObject {
public:
    // Null when the label cannot initialise.
    static DetLocalizedLabelTTF* create(const char* key, const char* fontName, const engine::CCSize2D& dimensions,
                                        int horizontalAlignment, int verticalAlignment, float fontSize);
    // Zero dimensions, centred horizontally, top.
    static DetLocalizedLabelTTF* createCentered(const char* key, const char* fontName, float fontSize);
    // Top alignment.
    static DetLocalizedLabelTTF* createWithDimensions(const char* key, const char* fontName,
                                                      const engine::CCSize2D& dimensions, int horizontalAlignment,
                                                      float fontSize);

    // The empty key in "Helvetica" 12, no dimensions, left and top.
    bool init() override;
    bool initWithKey(const char* key, const char* fontName, const engine::CCSize2D& dimensions,
                     int horizontalAlignment, int verticalAlignment, float fontSize);

    // Shows the key's text in the current language, or the key when the table has no text for it.
    void setKey(const char* key);
    const std::string& getKey() const { return key_; }

    void relocalize() override;

private:
    std::string key_;
};
