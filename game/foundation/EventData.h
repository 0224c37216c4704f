// Payloads that carry one value; SpecialEventData adds the two condition parameters the action conditions compare.
// A pointer value is not owned by the payload.
#pragma once
#include "game/foundation/IEventData.h"

#include <utility>

template <class T>
class EventData : public IEventData {
public:
    EventData() : value_() {}
    explicit EventData(T value) : value_(std::move(value)) {}

    const T& getValue() const { return value_; }
    T& getValue() { return value_; }
    void setValue(T value) { value_ = std::move(value); }

private:
    T value_;
};

// The two detail integers of a numeric event, whatever its value type, as the trigger conditions read them.
class EventDetails {
public:
    EventDetails(int firstParameter = -1, int secondParameter = -1)
        : firstParameter_(firstParameter), secondParameter_(secondParameter)
    {
    }
    virtual ~EventDetails() = default;

    int getFirstParameter() const { return firstParameter_; }
    int getSecondParameter() const { return secondParameter_; }
    void setFirstParameter(int value) { firstParameter_ = value; }
    void setSecondParameter(int value) { secondParameter_ = value; }

private:
    int firstParameter_;
    int secondParameter_;
};

template <class T>
class SpecialEventData : public EventData<T>, public EventDetails {
public:
    SpecialEventData() = default;
    explicit SpecialEventData(T value, int firstParameter = -1, int secondParameter = -1)
        : EventData<T>(std::move(value)), EventDetails(firstParameter, secondParameter)
    {
    }
};
