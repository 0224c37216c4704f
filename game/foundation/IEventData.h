// Base of every event payload; events own their payload and delete it through this.
#pragma once

class IEventData {
public:
    virtual ~IEventData() = default;
};
