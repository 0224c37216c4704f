// One skill of the tree or of the skills panel: the ability's icon with the frame of its state (the selection
// frame, the level counter "2/3" or the maxed frame), its star price, greyed while it cannot be bought.
#pragma once
#include "game/ui/SimpleButton.h"

namespace engine {
class CCSprite;
}

struct SkillRecord;

class SkillButton : public SimpleButton {
public:
    static constexpr int kSelectionTag = 101;
    static constexpr int kLevelFrameTag = 102;

    // Null when the record's ability does not exist.
    static SkillButton* create(SkillRecord* record, bool showLevel, bool showStarCost, bool greyWhenUnavailable);

    void setHighlighted(bool on);
    SkillRecord* getRecord() const { return record_; }
    engine::CCSprite* getIcon() const { return icon_; }
    // Whether the button was drawn grey (the skill cannot be bought now).
    bool isGrey() const { return grey_; }

    // Bought, or unlocked with enough free stars and a high enough player level.
    static bool isAvailable(const SkillRecord& record);

private:
    SkillButton() = default;
    using SimpleButton::init;
    bool init(SkillRecord* record, bool showLevel, bool showStarCost, bool greyWhenUnavailable);

    SkillRecord* record_ = nullptr;
    engine::CCSprite* icon_ = nullptr;
    bool grey_ = false;
};
