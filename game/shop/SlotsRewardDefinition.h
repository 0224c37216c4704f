// One prize of the slot machine (a row of "slots_rewards_def"); the machine draws by probability.
#pragma once
#include <string>

class SlotsRewardDefinition {
public:
    SlotsRewardDefinition(int id, int kind, int amount, const std::string& name, float defaultProbability,
                          int weight);

    float getProbability() const { return probability; }
    void setProbability(float value) { probability = value; }
    void resetProbability() { probability = defaultProbability; }
    const std::string& getName() const { return name; }

    int id;
    int kind;            // SlotsRewardKind: 0 none, 1 money, 2 candy, 3 stars, 4 chip, 5 tool
    int amount;
    std::string name;    // the reel symbol's frame name
    float defaultProbability;
    float probability;   // current weight; actions change it at run time
    int weight;          // the sixth cell; a tool prize keeps its ability id here
};
