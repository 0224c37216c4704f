#include "game/shop/SlotsRewardDefinition.h"

SlotsRewardDefinition::SlotsRewardDefinition(int id_, int kind_, int amount_, const std::string& name_,
                                             float defaultProbability_, int weight_)
    : id(id_), kind(kind_), amount(amount_), name(name_), defaultProbability(defaultProbability_),
      probability(defaultProbability_), weight(weight_)
{
}
