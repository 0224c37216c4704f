/*
 * Owns a city map's hints in list order; a hint's index is its position in that list, and the
 * placeholder takes one too.
 */
#include "game/minigames/city/CityMapDefinition.h"

void CityMapDefinition::addHint(Hint* hint)
{
    if (!hint)
        return;
    // Read before the push, so the fourth hint added gets index 3.
    hint->index = static_cast<int>(hints_.size());
    hints_.emplace_back(hint);
    if (hint->kind == HintKindCount && !placeholderAdded_) {
        auto placeholder = std::make_unique<Hint>();
        placeholder->kind = HintKindPlaceholder;
        placeholder->conditionType = 0;
        placeholder->distance = -1;
        placeholder->featureId = 0;
        placeholder->price = -1;
        placeholder->priceResource = -1;
        placeholder->owned = true;
        placeholder->boughtThisRun = true;
        placeholder->index = static_cast<int>(hints_.size());
        hints_.push_back(std::move(placeholder));
        placeholderAdded_ = true;
    }
}

void CityMapDefinition::resetRun()
{
    // The placeholder loses its bought flag here as well but stays owned.
    for (auto& hint : hints_) {
        hint->boughtThisRun = false;
        hint->discount = 0;
    }
}

std::vector<Hint*> CityMapDefinition::getHints() const
{
    std::vector<Hint*> list;
    list.reserve(hints_.size());
    for (const auto& hint : hints_)
        list.push_back(hint.get());
    return list;
}
