/*
 * Stateless helpers for piece kinds and picture names; the random draw alone touches outside
 * state, by advancing the engine's generator.
 */
#include "game/minigames/board/PuzzleDefinition.h"

#include "engine/core/CCRandom.h"

bool PuzzleDefinition::isEnemyKind(int kind)
{
    switch (kind) {
    case 11: case 12: case 18: case 19: case 20: case 21:
        return true;
    default:
        return false;
    }
}

int randomBasicKind()
{
    static const int kinds[] = {3, 2, 4, 1, 5};
    return kinds[engine::ccRandom() % 5];
}

std::string pictureVariant(const std::string& name, const char* suffix)
{
    std::string variant = name;
    const std::string::size_type dot = variant.find('.');
    // The first dot counts, not the last: "a.b.png" with "_inc" becomes "a_inc.b.png".
    variant.insert(dot == std::string::npos ? variant.size() : dot, suffix);
    return variant;
}
