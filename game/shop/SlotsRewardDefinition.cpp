/*
 * Creates a prize whose current probability starts equal to its default, the weight that
 * resetProbability later puts back.
 */
#include "game/shop/SlotsRewardDefinition.h"

SlotsRewardDefinition::SlotsRewardDefinition(int id_, int kind_, int amount_, const std::string& imageName_,
                                             float defaultProbability_, int toolId_)
    : id(id_), kind(kind_), amount(amount_), imageName(imageName_), defaultProbability(defaultProbability_),
      probability(defaultProbability_), toolId(toolId_)
{
}
