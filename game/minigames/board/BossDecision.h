// One question of the boss fight, a row of "boss_decisions": three answers (character ids for decision 1,
// picture frames otherwise), the number of the right one and the question's string key.
#pragma once
#include <string>
#include <vector>

class BossDecision {
public:
    BossDecision(int id, const std::string& option1, const std::string& option2, const std::string& option3,
                 int correctAnswer, const std::string& questionKey);

    // The i-th answer (from 0); empty past the end.
    std::string getOption(int i) const;
    // A right answer outside 1 to 3 could never be given.
    bool canBeWon() const { return correctAnswer >= 1 && correctAnswer <= static_cast<int>(options.size()); }

    int id;
    std::vector<std::string> options;
    int correctAnswer;   // 1 to 3
    std::string questionKey;
};
