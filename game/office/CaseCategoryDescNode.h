// The plate under a case category in the case selector: the category's description, or its statistics (stars
// against the most it can give, solved cases, mastered cases). The coming-soon category always shows
// "CASES_UPDATE_DESC"; a category with no unlocked case yet or one just unlocked shows its description; one the
// workbook does not know gets an empty plate.
#pragma once
#include <string>

#include "game/foundation/DetLocalizedObject.h"

namespace engine {
class CCLabelTTF;
class CCNode;
}

class CaseCategoryDescNode : public DetLocalizedNode {
public:
    static constexpr int kComingSoonCategory = 8;

    // Autoreleased.
    static CaseCategoryDescNode* create(int categoryId);
    bool initWithCategory(int categoryId);
    void relocalize() override;

    bool showsUpdateNote() const { return textMode; }
    const std::string& getTextKey() const { return textKey; }
    int getStars() const { return stars; }
    int getMaxStars() const { return maxStars; }
    int getSolved() const { return solved; }
    int getMastered() const { return mastered; }
    int getTotal() const { return total; }
    engine::CCNode* getContainer() const { return container; }

private:
    void build();
    void buildText();
    void buildStatistics();
    void buildPlate();

    int category = 0;
    bool known = false;
    bool textMode = false;
    std::string textKey;
    int stars = 0;
    int maxStars = 0;
    int solved = 0;
    int mastered = 0;
    int total = 0;
    engine::CCNode* container = nullptr;
};
