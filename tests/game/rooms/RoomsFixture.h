// Records what the room search posts: event id with the payload's two numbers, and the numbers events carry.
#pragma once
#include <initializer_list>
#include <tuple>
#include <vector>

#include "game/foundation/EventData.h"
#include "game/foundation/MinigameEvent.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEventListener.h"

namespace rooms_test {

// One recorded event. Equality and stream output let a test compare whole lists of these and see
// the numbers when a comparison fails.
struct Posted {
    int id;
    int first;
    int second;
    bool operator==(const Posted& o) const { return id == o.id && first == o.first && second == o.second; }
};

inline std::ostream& operator<<(std::ostream& out, const Posted& p)
{
    return out << "{" << p.id << ", " << p.first << ", " << p.second << "}";
}

// The constructor's virtual call to registerEvents runs this class's own version, even for an
// object of a derived class. By then ids_ and both vectors are built, because members are
// initialised before the constructor body.
class EventRecorder : public MinigameEventListener {
public:
    explicit EventRecorder(std::initializer_list<int> ids) : ids_(ids) { registerEvents(); }
    bool handleEvent(MinigameEvent* event) override
    {
        const auto* details = dynamic_cast<const EventDetails*>(event->getPayload());
        // A payload that is not EventDetails is still recorded, with -1 for both numbers, so a
        // real pair of -1 looks the same.
        posted.push_back({event->getId(), details ? details->getFirstParameter() : -1,
                          details ? details->getSecondParameter() : -1});
        // This check is independent of the one above, so an EventData<int> event appears in both
        // posted and numbers.
        if (const auto* number = dynamic_cast<const EventData<int>*>(event->getPayload()))
            numbers.push_back(number->getValue());
        return false;
    }
    void registerEvents() override
    {
        for (int id : ids_)
            MinigameEventBus::subscribe(this, id);
    }
    std::vector<int> ids() const
    {
        std::vector<int> out;
        for (const Posted& p : posted)
            out.push_back(p.id);
        return out;
    }

    std::vector<Posted> posted;
    // The values of the events that carry a number, in order.
    std::vector<int> numbers;

private:
    std::vector<int> ids_;
};

} // namespace rooms_test
