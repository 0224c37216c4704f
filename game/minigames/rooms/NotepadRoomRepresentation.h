// The notepad page the room map is drawn on: a top, a bottom and as many middle strips as fit the height.
#pragma once
#include "engine/core/CCNode.h"

class NotepadRoomRepresentation : public engine::CCNode {
public:
    static NotepadRoomRepresentation* create(float height);
    using engine::CCNode::init;
    bool init(float height);

    float getUsedHeight() const { return usedHeight_; }
    // Requested minus used (negative on the phone layout, which takes one more strip).
    float getLeftOverHeight() const { return leftOver_; }
    int getMiddleCount() const { return middleCount_; }

private:
    float usedHeight_ = 0;
    float leftOver_ = 0;
    int middleCount_ = 0;
};

// The phone layout: no side of the window is 1024 points, or one side is 2048.
bool isPhoneLayout();
