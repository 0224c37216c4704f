// The case category switcher over the case selector's drawer: the category's name on a paper tag between two
// arrows, a dot per category and the category's description plate. It owns the current category and picks the
// one the selector opens with: a recently unlocked one, else one with an unsolved case, else the last one used.
#pragma once
#include <vector>

#include "game/foundation/DetLocalizedObject.h"

namespace engine {
class CCSprite;
class CCTouch;
}
class CaseCategoryDescNode;
class DetLocalizedLabelTTF;

class CaseTypeChanger : public DetLocalizedNode {
public:
    static constexpr int kDefaultCategory = 3;
    static constexpr int kSecretCategory = 1;
    static constexpr int kComingSoonCategory = 8;

    // Autoreleased; null when init fails.
    static CaseTypeChanger* create();
    bool init() override;
    void relocalize() override;

    // The category the selector opens with, from the listed ones (in list order).
    static int chooseStartCategory(const std::vector<int>& listed);

    bool hitArrow(bool left, engine::CCTouch* touch);
    bool moveCategory(bool left);
    void pressArrow(bool left, engine::CCTouch* touch);
    void releaseArrows();

    int getCurrentCategory() const { return currentCategory; }
    int getCurrentIndex() const { return currentIndex; }
    const std::vector<int>& getCategories() const { return categories; }
    void setArrowsEnabled(bool on) { arrowsEnabled = on; }
    bool areArrowsEnabled() const { return arrowsEnabled; }
    engine::CCSprite* getArrow(bool left) const { return left ? leftArrow : rightArrow; }
    engine::CCSprite* getDot(size_t i) const { return i < dots.size() ? dots[i] : nullptr; }
    CaseCategoryDescNode* getDescription() const { return description; }
    DetLocalizedLabelTTF* getLabel() const { return label; }
    float getTagScale() const { return tagScale; }

private:
    static const char* nameKeyOf(int category);
    void setArrowLook(bool left, const char* frame);
    bool touchOnArrow(bool left, engine::CCTouch* touch);
    void fitTag(float labelWidth);
    void refreshDots();

    std::vector<int> categories;
    int currentCategory = 1;
    int currentIndex = 0;
    int count = 0;
    DetLocalizedLabelTTF* label = nullptr;
    engine::CCSprite* tagMiddle = nullptr;
    engine::CCSprite* leftEnd = nullptr;
    engine::CCSprite* rightEnd = nullptr;
    engine::CCSprite* leftArrow = nullptr;
    engine::CCSprite* rightArrow = nullptr;
    CaseCategoryDescNode* description = nullptr;
    std::vector<engine::CCSprite*> dots;
    float tagScale = 30.0f;
    bool arrowsEnabled = true;
};
