/*
 * Holds one question with its three answers; correctAnswer counts from 1, while getOption counts
 * from 0.
 */
#include "game/minigames/board/BossDecision.h"

BossDecision::BossDecision(int id, const std::string& option1, const std::string& option2,
                           const std::string& option3, int correctAnswer, const std::string& questionKey)
    : id(id), options{option1, option2, option3}, correctAnswer(correctAnswer), questionKey(questionKey)
{
}

// A negative index also gives an empty string.
std::string BossDecision::getOption(int i) const
{
    if (i < 0 || i >= static_cast<int>(options.size()))
        return std::string();
    return options[static_cast<size_t>(i)];
}
