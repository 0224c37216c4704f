/*
 * Holds picked targets with one retain per filled slot, and turns the float parameters of actions
 * into the values their classes store. Integer parameters pass through toInt(), which cannot
 * produce the unset marker, so a given value is not mistaken for a missing one.
 */
#include "game/rules/Action.h"

#include "engine/core/CCObject.h"
#include "engine/platform/CCPlatformCommon.h"

#include <cmath>

bool PickedTargets::add(engine::CCObject* object)
{
    if (!object)
        return false;
    for (engine::CCObject*& slot : objects) {
        if (!slot) {
            object->retain();
            slot = object;
            return true;
        }
    }
    return false;
}

void PickedTargets::clear()
{
    for (engine::CCObject*& slot : objects) {
        if (slot)
            slot->release();
        // Emptied after the release, so the clear() in the destructor does not release the object
        // again.
        slot = nullptr;
    }
}

engine::CCObject* PickedTargets::at(int slot) const
{
    return slot >= 0 && slot < static_cast<int>(objects.size()) ? objects[static_cast<size_t>(slot)] : nullptr;
}

int PickedTargets::count() const
{
    int filled = 0;
    for (engine::CCObject* object : objects)
        if (object)
            ++filled;
    return filled;
}

void Action::start()
{
    // Set first, so execute() already sees the action as started.
    started = true;
    execute();
}

int Action::toInt(float value)
{
    if (std::isnan(value))
        return 0;
    // As a float this constant is 2147483648, the first value int cannot hold; casting it would be
    // undefined.
    if (value >= 2147483647.0f)
        return INT_MAX;
    // INT_MIN is the unset marker, so -3e9 becomes -2147483647.
    if (value <= -2147483647.0f)
        return INT_MIN + 1;
    return static_cast<int>(value);
}

void Action::warnParameter(const char* message, const char* title)
{
    engine::engineMessageBox(message, title);
}

void IntParamAction::setNumericParam(float given)
{
    int number = toInt(given);
    if (negativeAsZero && number < 0)
        number = 0;
    switch (mode) {
    case Mode::Overwrite:
        break;
    case Mode::Once:
        if (hasValue())
            return;
        break;
    case Mode::Warning:
        if (hasValue())
            warnParameter("Nadpisany stary parametr!", "Oops");
        break;
    }
    value = number;
}

void TwoIntParamAction::setNumericParam(float given)
{
    int number = toInt(given);
    // For 5, 7, 9 the first is 5 and the second 7, or 9 with laterSetsSecond.
    ++calls;
    if (calls == 1) {
        first = rules.firstNegativeAsZero && number < 0 ? 0 : number;
    } else if (calls == 2 || rules.laterSetsSecond) {
        second = rules.secondNegativeAsZero && number < 0 ? 0 : number;
    }
}

void IntRealParamAction::setNumericParam(float given)
{
    ++calls;
    if (calls == 1) {
        int number = toInt(given);
        first = firstNegativeAsZero && number < 0 ? 0 : number;
    } else if (calls == 2) {
        second = given;
    }
}
