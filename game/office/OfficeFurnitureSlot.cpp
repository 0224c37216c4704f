/*
 * Keeps the pieces one furniture place can hold and tracks which of them are picked. Pieces enter
 * through addVariant, and the destructor frees them. A single-choice slot records its pick in both
 * current and the chosen list, so hasChoice and isSelected work for either kind of slot; a
 * multi-choice slot uses the chosen list alone. A single-choice upgrade chain needs sortChain
 * after its last addVariant, because nextUnlockedVariant walks the variants in list order.
 */
#include "game/office/OfficeFurnitureSlot.h"

#include "game/office/SingleFurnitureItemDescription.h"
#include <algorithm>

OfficeFurnitureSlot::~OfficeFurnitureSlot()
{
    // Deletes through the variants list only; chosen and current may point to the same pieces, so
    // freeing those too would delete a piece twice.
    for (SingleFurnitureItemDescription* item : variants)
        delete item;
}

void OfficeFurnitureSlot::select(SingleFurnitureItemDescription* item)
{
    if (!multiChoice) {
        current = item;
        chosen.clear();
    }
    if (std::find(chosen.begin(), chosen.end(), item) == chosen.end())
        chosen.push_back(item);
}

void OfficeFurnitureSlot::deselect(SingleFurnitureItemDescription* item)
{
    if (!multiChoice && current == item)
        current = nullptr;
    for (auto it = chosen.rbegin(); it != chosen.rend(); ++it) {
        if (*it == item) {
            // The base of a reverse iterator lies one element further on: with [A, B] and it at B,
            // next(it).base() points to B itself.
            chosen.erase(std::next(it).base());
            break;
        }
    }
}

bool OfficeFurnitureSlot::isSelected(const SingleFurnitureItemDescription* item) const
{
    return std::find(chosen.begin(), chosen.end(), item) != chosen.end();
}

SingleFurnitureItemDescription* OfficeFurnitureSlot::currentItem() const
{
    return multiChoice ? nullptr : current;
}

void OfficeFurnitureSlot::clearChoice()
{
    chosen.clear();
    current = nullptr;
}

std::vector<SingleFurnitureItemDescription*> OfficeFurnitureSlot::unlockedItems() const
{
    std::vector<SingleFurnitureItemDescription*> result;
    for (SingleFurnitureItemDescription* item : variants)
        if (item->unlocked)
            result.push_back(item);
    return result;
}

SingleFurnitureItemDescription* OfficeFurnitureSlot::nextUnlockedVariant() const
{
    if (!upgradeChain)
        return nullptr;
    SingleFurnitureItemDescription* reference = nullptr;
    if (multiChoice)
        reference = chosen.empty() ? nullptr : chosen.back();
    else
        reference = current;
    // Only unlocked variants are walked: a reference that is not unlocked is never passed.
    bool passedReference = reference == nullptr;
    for (SingleFurnitureItemDescription* item : variants) {
        if (!item->unlocked)
            continue;
        if (passedReference)
            return item;
        if (item == reference)
            passedReference = true;
    }
    // Reached at the end of the chain: with A and C unlocked around a locked B, A leads to C, and
    // C gives C again rather than null.
    return reference;
}

SingleFurnitureItemDescription* OfficeFurnitureSlot::itemAt(int index) const
{
    if (index < 0 || index >= static_cast<int>(variants.size()))
        return nullptr;
    return variants[static_cast<size_t>(index)];
}

void OfficeFurnitureSlot::sortChain()
{
    if (multiChoice || !upgradeChain)
        return;
    std::stable_sort(variants.begin(), variants.end(),
                     [](const SingleFurnitureItemDescription* a, const SingleFurnitureItemDescription* b) {
                         return a->chainPosition < b->chainPosition;
                     });
}

void OfficeFurnitureSlot::addVariant(SingleFurnitureItemDescription* item)
{
    if (item)
        variants.push_back(item);
}
