// A vertical notepad strip of a given height drawn from a top, a stretched middle and a bottom piece, with an
// optional content node hung from its top.
#pragma once
#include "engine/core/CCNode.h"

class DetSprite;

class NotepadGUI : public engine::CCNode {
public:
    // Autoreleased; content may be null.
    static NotepadGUI* create(engine::CCNode* content, int height);
    ~NotepadGUI() override = default;

    int getHeight() const { return height; }
    engine::CCNode* getContent() const { return content; }
    DetSprite* getTop() const { return top; }
    DetSprite* getMiddle() const { return middle; }
    DetSprite* getBottom() const { return bottom; }

private:
    NotepadGUI(engine::CCNode* content, int height) : height(height), content(content) {}
    bool init() override;

    int height;
    engine::CCNode* content;
    DetSprite* top = nullptr;
    DetSprite* middle = nullptr;
    DetSprite* bottom = nullptr;
};
