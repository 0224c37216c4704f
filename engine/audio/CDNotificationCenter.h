// The platform's notification centre as far as the audio classes use it: named notifications without
// payload, observers called in the order they registered. Main thread only.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

class CDNotificationCenter {
public:
    static CDNotificationCenter& defaultCenter();

    // `observer` identifies the registration for removal.
    void addObserver(const void* observer, const std::string& name, std::function<void()> callback);
    // Every registration of that observer (and only of that name when one is given).
    void removeObserver(const void* observer, const std::string& name = std::string());
    void post(const std::string& name);
    int observerCount(const std::string& name) const;

private:
    struct Entry {
        const void* observer;
        std::string name;
        std::function<void()> callback;
        bool removed;
    };
    std::vector<Entry> entries_;
    int posting_ = 0;
};

} // namespace engine
