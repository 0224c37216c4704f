// What one hint says, as a row of the hints table or inside the hint bubble: the condition text with the
// feature's icon for a usable hint, the count text for a count hint, the "more hints" text for the
// placeholder, or for a hint not yet bought the invitation with its price badge (grey when unaffordable).
#pragma once
#include <string>

#include "game/foundation/DetLocalizedObject.h"

namespace engine {
class CCSprite;
}

class Case;
class CityHintsTable;
class DetLocalizedLabelTTF;
class RVKLabelTTF;
struct Hint;

class HintDescriptionNode : public DetLocalizedNodeRGBA {
public:
    // index: the table row (-1 in the bubble); maxWidth 0: no limit.
    static HintDescriptionNode* create(Hint* hint, Case* caseRecord, int index, CityHintsTable* table, float maxWidth);

    // The text a hint shows; "~no hint text~" when its kind has none.
    static std::string conditionText(const Hint& hint);
    // The feature's icon: a cell of the icon sheet below 500, the frame "<id>.png" from 500 on; x-shift is the
    // empty margin of a sheet cell, in points after scaling.
    static engine::CCSprite* makeIcon(int featureId, float& marginShift);
    // The 128 x 96 cell of the icon sheet at the feature's place, unscaled.
    static engine::CCSprite* makeSheetIcon(int featureId);
    // The price image of a resource: its piece image with "_medium" before the extension (appended without
    // one); empty when the case has no piece of that id.
    static std::string priceImageName(Case* caseRecord, int resourceId);

    void rebuild();
    void relocalize() override { rebuild(); }
    void setVisible(bool visible) override;
    uint8_t getOpacity() const override { return opacity_; }
    void setOpacity(uint8_t opacity) override;
    // The owner colours the label directly.
    void setColor(const engine::CCColorRGB8&) override {}
    void setOpacityModifiesRGB(bool) override {}
    bool opacityModifiesRGB() const override { return false; }

    DetLocalizedLabelTTF* getLabel() const { return label_; }
    engine::CCSprite* getIcon() const { return icon_; }
    engine::CCSprite* getPriceImage() const { return priceImage_; }
    RVKLabelTTF* getPriceLabel() const { return priceLabel_; }
    bool isPriceGrey() const { return priceGrey_; }
    Hint* getHint() const { return hint_; }

private:
    HintDescriptionNode(Hint* hint, Case* caseRecord, int index, CityHintsTable* table, float maxWidth)
        : hint_(hint), case_(caseRecord), index_(index), table_(table), maxWidth_(maxWidth)
    {
    }
    void clear();
    void setLabelText(const std::string& text);
    void addIconRightOf(float gap, float y, bool fitLabel);
    void addPriceBadge();
    bool extraHintsVisible() const;
    bool hiddenHintIcons() const;

    Hint* hint_;
    Case* case_;
    int index_;
    CityHintsTable* table_;
    float maxWidth_;
    DetLocalizedLabelTTF* label_ = nullptr;
    engine::CCSprite* icon_ = nullptr;
    engine::CCSprite* priceImage_ = nullptr;
    RVKLabelTTF* priceLabel_ = nullptr;
    bool priceGrey_ = false;
    uint8_t opacity_ = 255;
};
