// A label that types its text one UTF-8 character per letter delay (and at most one per frame). A word that
// will wrap is typed on a spill label placed where the new line begins, so it does not jump there halfway.
#pragma once
#include "game/ui/RVKLabelTTF.h"

#include <string>

class WaitForItLabel : public RVKLabelTTF {
public:
    // Nothing is shown until startTyping; anchor (0, 1).
    static WaitForItLabel* create(const std::string& text, const char* fontName, const engine::CCSize2D& dimensions,
                                  int horizontalAlignment, int verticalAlignment, float fontSize);
    ~WaitForItLabel() override;

    // Types on from the current position.
    void startTyping(float letterDelay);
    // The whole text at once.
    void showAll();
    // Another text at once (a relocalised line).
    void showText(const std::string& text);
    void update(float dt) override;

    bool isFinished() const { return finished; }
    const std::string& getFullText() const { return fullText; }
    const std::string& getShownText() const { return shownText; }
    RVKLabelTTF* getSpillLabel() const { return spillLabel; }

    // Bytes in the UTF-8 character that starts at index (1 plus up to three continuation bytes).
    static int characterLength(const std::string& text, int index);

    // Takes the spill label off its parent (its owner does so before removing the label).
    void removeSpillLabel();

private:
    WaitForItLabel() = default;
    // The label's height with the given text shown (the shown text is put back).
    float heightWith(const std::string& text);
    void display(const std::string& text);

    std::string fullText;
    std::string shownText;
    float letterDelay = 0.01f;
    float elapsed = 0.0f;
    int index = 0;
    int length = 0;
    bool finished = false;
    RVKLabelTTF* spillLabel = nullptr;
    std::string spillText;
    int spillIndex = 0;
    int spillLength = 0;
};
