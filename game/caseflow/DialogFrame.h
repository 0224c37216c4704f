// The story popup: a framed panel with the speakers' portraits left and right, a speech bubble from the current
// speaker and the line typed letter by letter. Owners feed it a dialogue section (or one literal line), call
// advance on every tap and remove it when advance reports the end.
#pragma once
#include "engine/core/CCNode.h"
#include "game/caseflow/DialogScript.h"
#include "game/foundation/DetLocalizedObject.h"

#include <string>
#include <vector>

namespace engine {
class CCMenu;
class CCObject;
class CCSprite;
}

class GameCharacter;
class WaitForItLabel;

class DialogFrame : public engine::CCNode, public DetLocalizedObject {
public:
    static constexpr int kStyleDarken = 1;
    static constexpr int kTailZ = 2;
    static constexpr int kSkipMenuZ = 500;
    static constexpr int kSkipTouchPriority = -11000;
    static constexpr int kPulseSound = 25;
    static constexpr int kNoVoice = 157;
    // Single-line contacts.
    static constexpr int kContactPolice = 0;
    static constexpr int kContactCriminal = 1;
    static constexpr int kContactDetectiveWide = 2;
    // Bubble heights by line count.
    static constexpr float kBubbleOneLine = 90.0f;
    static constexpr float kBubbleFewLines = 150.0f;
    static constexpr float kBubbleManyLines = 225.0f;

    // Callers use style 1, 882 by 268, and add it at z 10 at the screen centre.
    static DialogFrame* create(int style, float width, float height);
    ~DialogFrame() override;

    // Builds the portraits for the section and shows its first line. Null or empty lines give an empty frame
    // that is over on the first tap. The lines are copied.
    void setDialogue(const std::vector<DialogLine>* lines, bool firstVoiceFlag);
    // One literal text: 0 the police contact speaks, 1 the criminal contact, 2 the detective in a wide bubble,
    // anything else the detective in a normal bubble.
    void showSingleLine(int contact, const std::string& text);
    // A tap: completes a line still typing, else moves on; true when the dialogue is over.
    bool advance();
    void relocalize() override;

    float getCentreWidth() const { return centreWidth; }
    float getCentreHeight() const { return centreHeight; }
    GameCharacter* getLeftPortrait() const { return leftPortrait; }
    GameCharacter* getRightPortrait() const { return rightPortrait; }
    // The portrait of a speaker id (0 the detective), or null.
    GameCharacter* portraitOf(int speaker) const;
    WaitForItLabel* getTextLabel() const { return textLabel; }
    const DialogLine* getCurrentLine() const { return currentLine; }
    int getLineIndex() const { return index; }
    const std::vector<int>& getSpeakers() const { return speakers; }
    engine::CCSprite* getTail() const { return tail; }
    engine::CCSprite* getTelephone() const { return telephone; }
    engine::CCSprite* getBubblePiece(int n) const { return n >= 1 && n <= 9 ? bubble[n - 1] : nullptr; }
    float getBubbleWidth() const { return bubbleWidth; }
    float getBubbleHeight() const { return bubbleHeight; }
    bool isBubbleOnLeft() const { return bubbleOnLeft; }
    engine::CCMenu* getSkipMenu() const { return skipMenu; }
    int getLastVoice() const { return lastVoice; }
    // The skip button's action.
    void onSkip(engine::CCObject* sender);

    // The number of lines the text takes in a bubble's text width.
    static int countTextLines(const std::string& text, float textWidth);
    // The bubble height for a line count: 90 for one line, 225 for five or more, else 150.
    static float bubbleHeightFor(int lines);

private:
    DialogFrame() = default;
    using engine::CCNode::init;
    bool init(int style, float width, float height);
    GameCharacter* addPortrait(GameCharacter* portrait, bool left, int tag);
    void pulse(GameCharacter* portrait, int voice);
    void playVoice(int voice);
    void showLine(const std::string& text, int kind, bool speakerLeft, GameCharacter* speakerPortrait);
    void createBubble();
    std::string lineText(const DialogLine& line) const;

    float width = 0.0f;
    float height = 0.0f;
    float centreWidth = 0.0f;
    float centreHeight = 0.0f;
    std::vector<DialogLine> lines;
    bool hasLines = false;
    int index = -1;
    const DialogLine* currentLine = nullptr;
    std::vector<int> speakers;
    GameCharacter* leftPortrait = nullptr;
    GameCharacter* rightPortrait = nullptr;
    WaitForItLabel* textLabel = nullptr;
    bool firstVoice = false;
    int lastVoice = kNoVoice;
    engine::CCSprite* tail = nullptr;
    engine::CCSprite* telephone = nullptr;
    engine::CCSprite* bubble[9] = {};
    float bubbleWidth = 0.0f;
    float bubbleHeight = 0.0f;
    bool bubbleOnLeft = true;
    engine::CCMenu* skipMenu = nullptr;
};
