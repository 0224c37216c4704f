/*
 * Turns a string-table key into the text of a system-font label. The create variants fill in
 * defaults and meet in initWithKey, which sets the label up empty and then calls setKey. setKey
 * stores the key in key_ as well as showing its text, so relocalize can repeat the lookup once the
 * table answers in another language.
 */
#include "game/foundation/DetLocalizedLabelTTF.h"

#include "game/foundation/StringDatabase.h"

DetLocalizedLabelTTF* DetLocalizedLabelTTF::create(const char* key, const char* fontName,
                                                   const engine::CCSize2D& dimensions, int horizontalAlignment,
                                                   int verticalAlignment, float fontSize)
{
    auto* label = new DetLocalizedLabelTTF();
    bool ok = label->initWithKey(key, fontName, dimensions, horizontalAlignment, verticalAlignment, fontSize);
    return engine::finishCreate(label, ok);
}

DetLocalizedLabelTTF* DetLocalizedLabelTTF::createCentered(const char* key, const char* fontName, float fontSize)
{
    return create(key, fontName, engine::CCSize2D(), kAlignCenter, kAlignTop, fontSize);
}

DetLocalizedLabelTTF* DetLocalizedLabelTTF::createWithDimensions(const char* key, const char* fontName,
                                                                 const engine::CCSize2D& dimensions,
                                                                 int horizontalAlignment, float fontSize)
{
    return create(key, fontName, dimensions, horizontalAlignment, kAlignTop, fontSize);
}

bool DetLocalizedLabelTTF::init()
{
    return initWithKey("", "Helvetica", engine::CCSize2D(), kAlignLeft, kAlignTop, 12.0f);
}

bool DetLocalizedLabelTTF::initWithKey(const char* key, const char* fontName, const engine::CCSize2D& dimensions,
                                       int horizontalAlignment, int verticalAlignment, float fontSize)
{
    // The label starts empty; setKey renders the text once.
    if (!initWithText("", fontName ? fontName : "Helvetica", dimensions, horizontalAlignment, verticalAlignment,
                      fontSize))
        return false;
    // Runs only after initWithText has succeeded, because setKey calls setString on the label.
    setKey(key);
    return true;
}

void DetLocalizedLabelTTF::setKey(const char* key)
{
    key_ = key ? key : "";
    const std::string text = StringDatabase::getInstance()->getText(key_);
    // For a key "menu_play" without a text, getText yields an empty string and the label reads
    // "menu_play".
    setString(text.empty() ? key_.c_str() : text.c_str());
}

void DetLocalizedLabelTTF::relocalize()
{
    // setKey assigns key_ from its argument, so it gets a pointer into this copy rather than into
    // key_ itself.
    const std::string key = key_;
    setKey(key.c_str());
}
