// The hints tab of the city minigame. Least form: a tap on a hint row, which activates a usable hint or buys
// one (its rows, cells and texts come with the hints table).
#pragma once

class Case;
class CityScene;
struct Hint;

class CityHintsTable {
public:
    CityHintsTable(Case* caseRecord, CityScene* scene) : case_(caseRecord), scene_(scene) {}

    // A usable hint is activated ("Hint activated"); another is bought when its resource covers
    // max(0, price - discount): the counter drops, "Hint bought" is posted and sound 59 plays. Buying does not
    // activate it.
    void buyOrActivate(Hint* hint);

private:
    Case* case_;
    CityScene* scene_;
};
