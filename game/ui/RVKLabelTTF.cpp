/*
 * Builds labels for ready-made text: both shorthand creators fill in the arguments they fix and
 * forward to create, which constructs the label, initialises it and hands both to finishCreate.
 */
#include "game/ui/RVKLabelTTF.h"

using namespace engine;

RVKLabelTTF::~RVKLabelTTF() = default;

RVKLabelTTF* RVKLabelTTF::create(const char* text, const char* fontName, const CCSize2D& dimensions,
                                 int horizontalAlignment, int verticalAlignment, float fontSize)
{
    // Null text becomes an empty string before initialising, so callers may pass none; fontName
    // goes on as given.
    auto* label = new RVKLabelTTF();
    return finishCreate(label, label->initWithText(text ? text : "", fontName, dimensions, horizontalAlignment,
                                                    verticalAlignment, fontSize));
}

RVKLabelTTF* RVKLabelTTF::createCentered(const char* text, const char* fontName, float fontSize)
{
    return create(text, fontName, CCSize2D(0, 0), kAlignCenter, kAlignTop, fontSize);
}

RVKLabelTTF* RVKLabelTTF::createWithDimensions(const char* text, const char* fontName, const CCSize2D& dimensions,
                                               int horizontalAlignment, float fontSize)
{
    return create(text, fontName, dimensions, horizontalAlignment, kAlignTop, fontSize);
}
