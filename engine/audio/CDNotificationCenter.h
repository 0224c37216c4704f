// The platform's notification centre as far as the audio classes use it: named notifications without
// payload, observers called in the order they registered, on the thread that posts (the loader thread
// posts its completion). Observers added or removed during a post take effect from the next post.
#pragma once
#include <functional>
#include <mutex>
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
    };
    mutable std::mutex lock_;
    std::vector<Entry> entries_;
};

} // namespace engine
