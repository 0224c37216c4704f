// One game effect of the rules vocabulary, created by its type id (ActionTypeId).
// Whoever creates an action owns it; an action never deletes itself.
#pragma once
#include <string>

using ActionTypeId = int;

class Action {
public:
    // A new action of the class of the type id, or null for 16, 78 and ids outside 1 to 130.
    static Action* createByTypeId(ActionTypeId typeId, bool interactive);

    virtual void setStringParam(const std::string&) {}
    virtual void setNumericParam(float) {}
    virtual void setPickedTarget(void*) {}
    virtual ~Action() = default;
    virtual bool canExecute() { return true; }
    virtual bool isFinished() { return finished; }
    virtual void cancelTargets() {}
    virtual void beginPicking() {}
    virtual bool needsGuiRefresh() { return true; }
    virtual void execute() = 0;

    bool isInteractive() const { return interactive; }
    int getPickCount() const { return pickCount; }
    ActionTypeId getTypeId() const { return typeId; }
    int getTargetKind() const { return targetKind; }
    int getPieceLevel() const { return pieceLevel; }
    float getDuration() const { return duration; }
    bool isStarted() const { return started; }
    // Sets started and performs the effect.
    void start();

protected:
    Action() = default;

    bool interactive = false;
    int pickCount = -1;
    int pieceLevel = -1;
    ActionTypeId typeId = 0;
    int targetKind = 0;
    float duration = 0.0f;
    bool finished = false;
    bool started = false;
    float elapsed = 0.0f;
};
