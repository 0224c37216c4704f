// The bubble that hangs from the top edge of the city screen and shows the applied hint under the objective
// (its title), or a line saying the hint's sign is still hidden.
#pragma once
#include <string>

#include "game/foundation/DetLocalizedObject.h"

class Case;
class DetLocalizedLabelTTF;
class HintDescriptionNode;
struct Hint;

class CityHintInfoFrame : public DetLocalizedNode {
public:
    // Null when the node cannot initialise.
    static CityHintInfoFrame* create(const std::string& title, Hint* hint, Case* caseRecord);

    // Nothing when the hint is the one shown, as it was drawn.
    void setHint(Hint* hint);
    // The no-icon line instead of title and description.
    void setNoIconMode(bool on);

    Hint* getHint() const { return hint_; }
    HintDescriptionNode* getDescription() const { return description_; }
    DetLocalizedLabelTTF* getTitleLabel() const { return titleLabel_; }
    DetLocalizedLabelTTF* getNoIconLabel() const { return noIconLabel_; }

private:
    CityHintInfoFrame(Hint* hint, Case* caseRecord) : hint_(hint), case_(caseRecord) {}
    bool initFrame(const std::string& title);
    void showContent(const std::string& title);
    void buildFrame();

    DetLocalizedLabelTTF* noIconLabel_ = nullptr;
    DetLocalizedLabelTTF* titleLabel_ = nullptr;
    HintDescriptionNode* description_ = nullptr;
    engine::CCNode* frame_ = nullptr;
    std::string title_;
    bool shownUsable_ = false;
    Hint* hint_;
    Case* case_;
};
