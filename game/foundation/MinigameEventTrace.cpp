/*
 * Turns a bus event into one line of trace text made of id, constant name and payload. The
 * payload's real type is found by trying dynamic_casts in turn, and a payload that matches none of
 * them still prints a fixed word.
 */
#include "game/foundation/MinigameEventTrace.h"

#include "game/foundation/EventData.h"
#include "game/foundation/MinigameEventId.h"
#include "game/foundation/RequestSaveData.h"
#include "game/shop/PromoEnum.h"

#include <cstdio>

namespace {

template <class T>
bool describeSpecial(const IEventData* payload, std::string& out)
{
    auto* special = dynamic_cast<const SpecialEventData<T>*>(payload);
    // A plain payload has no condition numbers, so out stays as the caller built it.
    if (!special)
        return false;
    out += " condition=" + std::to_string(special->getFirstParameter()) + "," +
           std::to_string(special->getSecondParameter());
    return true;
}

std::string pointerText(const void* pointer)
{
    char text[32];
    std::snprintf(text, sizeof text, "%p", pointer);
    return text;
}

std::string describePayload(const IEventData* payload)
{
    if (!payload)
        return "none";
    // Special payloads pass this test too, so their condition numbers are appended after the
    // value.
    if (auto* data = dynamic_cast<const EventData<int>*>(payload)) {
        std::string out = "int=" + std::to_string(data->getValue());
        describeSpecial<int>(payload, out);
        return out;
    }
    if (auto* data = dynamic_cast<const EventData<bool>*>(payload))
        return std::string("bool=") + (data->getValue() ? "true" : "false");
    if (auto* data = dynamic_cast<const EventData<std::string>*>(payload)) {
        std::string out = "text=" + data->getValue();
        describeSpecial<std::string>(payload, out);
        return out;
    }
    // Matches untyped pointers only: EventData<Case*> is a different class from EventData<void*>
    // and ends up as "data".
    if (auto* data = dynamic_cast<const EventData<void*>*>(payload)) {
        std::string out = "pointer=" + pointerText(data->getValue());
        describeSpecial<void*>(payload, out);
        return out;
    }
    if (auto* data = dynamic_cast<const EventData<PromoEnum>*>(payload))
        return "int=" + std::to_string(static_cast<int>(data->getValue()));
    if (dynamic_cast<const RequestSaveData*>(payload))
        return "save-document";
    return "data";
}

} // namespace

std::string describeMinigameEvent(const MinigameEvent& event)
{
    const MinigameEventInfo* info = findMinigameEventInfo(event.getId());
    std::string line = "event " + std::to_string(event.getId());
    // An id without a table entry is still described, so the null check must stay.
    line += info ? std::string(" ") + info->constant : std::string(" (unused id)");
    line += " payload=" + describePayload(event.getPayload());
    return line;
}
