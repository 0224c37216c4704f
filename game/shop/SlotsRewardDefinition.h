// One prize of the slot machine (a row of "slots_rewards_def"); the machine draws by probability.
#pragma once
#include <string>

// What a win pays.
enum SlotsRewardKind {
    SlotsRewardNone = 0,
    SlotsRewardMoney = 1,
    SlotsRewardCandy = 2,
    SlotsRewardStars = 3,
    SlotsRewardChip = 4,
    SlotsRewardTool = 5,
};

class SlotsRewardDefinition {
public:
    SlotsRewardDefinition(int id, int kind, int amount, const std::string& imageName, float defaultProbability,
                          int toolId);

    float getProbability() const { return probability; }
    void setProbability(float value) { probability = value; }
    void resetProbability() { probability = defaultProbability; }
    const std::string& getName() const { return imageName; }

    int id;
    int kind;              // SlotsRewardKind
    int amount;
    std::string imageName; // the reel symbol's frame name
    float defaultProbability;
    float probability;     // current weight; actions change it at run time
    int toolId;            // the sixth cell: the ability a tool prize adds to
};
