// One game effect of the rules vocabulary, created by its type id (ActionTypeId).
// Whoever creates an action owns it; an action never deletes itself. The parameter conventions every
// class shares live here; the classes themselves are grouped by what they act on (*Actions.h).
#pragma once
#include <climits>
#include <string>
#include <vector>

namespace engine {
class CCObject;
}

using ActionTypeId = int;

// The marker of a parameter that was never given.
constexpr int kUnsetInt = INT_MIN;
constexpr float kUnsetReal = -2147483648.0f;

// What the player picked for an interactive action, held with a retain so that a refill of the board or a
// rebuilt room cannot free it under the action. Slots fill in pick order.
class PickedTargets {
public:
    explicit PickedTargets(int slots) : objects(static_cast<size_t>(slots), nullptr) {}
    ~PickedTargets() { clear(); }
    PickedTargets(const PickedTargets&) = delete;
    PickedTargets& operator=(const PickedTargets&) = delete;

    // Fills the first empty slot; false (and nothing kept) when every slot is full or the object is null.
    bool add(engine::CCObject* object);
    void clear();
    engine::CCObject* at(int slot) const;
    int count() const;
    bool full() const { return count() == static_cast<int>(objects.size()); }

private:
    std::vector<engine::CCObject*> objects;
};

class Action {
public:
    // A new action of the class of the type id, or null for 16, 78 and ids outside 1 to 130.
    static Action* createByTypeId(ActionTypeId typeId, bool interactive);

    virtual void setStringParam(const std::string&) {}
    virtual void setNumericParam(float) {}
    virtual void setPickedTarget(engine::CCObject*) {}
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
    float getElapsed() const { return elapsed; }
    bool isStarted() const { return started; }
    // Sets started and performs the effect.
    void start();

    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;

protected:
    Action() = default;

    // Truncates toward zero; NaN reads as 0 and values beyond int saturate short of the unset marker.
    static int toInt(float value);
    // Makes the action interactive with its number of picks and the kind of thing picked.
    void setPicking(int count, int kind);
    // The developer box shown when a parameter is given more often than its class takes.
    static void warnParameter(const char* message, const char* title);

    bool interactive = false;
    int pickCount = -1;
    int pieceLevel = -1;
    ActionTypeId typeId = 0;
    int targetKind = 0;
    float duration = 0.0f;
    bool finished = false;
    bool started = false;
    float elapsed = 0.0f;

    friend class ActionManager;
};

// One integer parameter. Overwrite: every call stores; Once: only while unset; Warning: every call stores,
// a second one after the "Oops" box. Some classes start from -1 or 0 instead of the unset marker, and some
// read a negative value as 0.
class IntParamAction : public Action {
public:
    enum class Mode { Overwrite, Once, Warning };
    void setNumericParam(float value) override;
    int getValue() const { return value; }
    bool hasValue() const { return value != unsetValue; }

protected:
    explicit IntParamAction(Mode mode = Mode::Overwrite, int unset = kUnsetInt, bool negativeAsZero = false)
        : value(unset), unsetValue(unset), mode(mode), negativeAsZero(negativeAsZero)
    {
    }
    int value;

private:
    int unsetValue;
    Mode mode;
    bool negativeAsZero;
};

struct TwoIntRules {
    bool laterSetsSecond = false;
    bool firstNegativeAsZero = false;
    bool secondNegativeAsZero = false;
    int secondStart = kUnsetInt;
};

// Two integers. Filling: the first call fills the first, the second the second, later calls are ignored;
// with laterSetsSecond every call after the first stores the second.
class TwoIntParamAction : public Action {
public:
    void setNumericParam(float value) override;
    int getFirst() const { return first; }
    int getSecond() const { return second; }

protected:
    using Rules = TwoIntRules;
    explicit TwoIntParamAction(Rules rules = Rules()) : second(rules.secondStart), rules(rules) {}
    int first = kUnsetInt;
    int second;

private:
    int calls = 0;
    Rules rules;
};

// An integer, then a real number kept unchanged; later calls are ignored.
class IntRealParamAction : public Action {
public:
    void setNumericParam(float value) override;
    int getFirst() const { return first; }
    float getSecond() const { return second; }

protected:
    explicit IntRealParamAction(int firstUnset = kUnsetInt, bool firstNegativeAsZero = false)
        : first(firstUnset), firstNegativeAsZero(firstNegativeAsZero)
    {
    }
    int first;
    float second = kUnsetReal;

private:
    int calls = 0;
    bool firstNegativeAsZero;
};

// A flag: whether the value is nonzero; every call overwrites.
class BoolParamAction : public Action {
public:
    void setNumericParam(float value) override { flag = value != 0.0f; }
    bool getFlag() const { return flag; }

protected:
    BoolParamAction() = default;
    bool flag = false;
};
