// One piece kind of the puzzle board: a row of "puzzle_def", with the spawn weight a case's puzzle set gives it.
// The loader owns the global definitions; every case owns its own copies (copying copies the connectable list).
#pragma once
#include <string>
#include <vector>

class PuzzleDefinition {
public:
    std::string imageName;       // sprite frame of the piece
    std::string note;            // particle file played where a piece of this kind is taken off
    std::string pieceInfo;
    int kind = -1;
    std::string pieceName;
    float spawnWeight = 0.0f;    // per case, from "puzzle"
    int rewardKind = 0;          // kind a long enough chain earns, -1 none
    int piecesPerReward = 0;
    int minChainLength = -1;
    float factor = 1.0f;
    int level = -1;              // 1 ordinary evidence (paid out by the cash-in), 2 higher evidence
    bool freeMove = false;
    float cashInRate = 0.0f;     // money per gathered piece at the cash-in
    std::vector<int> connectableKinds;

    const std::vector<int>& getConnectableKinds() const { return connectableKinds; }
    // Appends one entry; a kind already listed is added again.
    void addConnectableKind(int k) { connectableKinds.push_back(k); }

    bool isEnemyKind() const { return isEnemyKind(kind); }
    bool isChangerKind() const { return kind == 20; }
    bool isBombKind() const { return kind == 21; }
    static bool isEnemyKind(int kind);
};

// One of the basic kinds 3, 2, 4, 1, 5, drawn with the game's generator.
int randomBasicKind();

// A picture's variant: the suffix ("_story", "_inc", "_medium", "_small") before the extension, or at the end of a
// name without one.
std::string pictureVariant(const std::string& name, const char* suffix);
