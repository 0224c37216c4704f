// The description plate of a case category under the case selector's changer: how many of its cases are solved
// and how many mastered (every star), or "CASES_UPDATE_DESC" for the coming-soon category and for a category
// with no unlocked case yet or one just unlocked.
#pragma once
#include "game/foundation/DetLocalizedObject.h"

namespace engine {
class CCLabelTTF;
}

class CaseCategoryDescNode : public DetLocalizedNode {
public:
    static constexpr int kComingSoonCategory = 8;

    // Autoreleased.
    static CaseCategoryDescNode* create(int categoryId);
    bool initWithCategory(int categoryId);
    void relocalize() override;

    bool showsUpdateNote() const { return updateNote; }
    int getSolved() const { return solved; }
    int getMastered() const { return mastered; }
    int getTotal() const { return total; }
    engine::CCLabelTTF* getLabel() const { return label; }

private:
    int category = 0;
    bool updateNote = false;
    int solved = 0;
    int mastered = 0;
    int total = 0;
    engine::CCLabelTTF* label = nullptr;
};
