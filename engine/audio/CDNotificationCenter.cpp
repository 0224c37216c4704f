/*
 * Keeps one list of name-and-callback registrations behind a mutex and runs the matching callbacks
 * when a name is posted. Posting copies the matches under the lock and calls them after releasing
 * it, so the lock guards the list and not the callbacks. A callback already copied therefore still
 * runs if its registration is removed halfway through the post.
 */
#include "engine/audio/CDNotificationCenter.h"

#include "engine/audio/CDConfig.h"

#include <algorithm>

namespace engine {

const char* const kCDN_BadAlContext = "kCDN_BadAlContext";
const char* const kCDN_AsynchLoadComplete = "kCDN_AsynchLoadComplete";
const char* const kCDN_AudioManagerInitialised = "kCDN_AudioManagerInitialised";

CDNotificationCenter& CDNotificationCenter::defaultCenter() {
    static CDNotificationCenter center;
    return center;
}

void CDNotificationCenter::addObserver(const void* observer, const std::string& name, std::function<void()> callback) {
    std::lock_guard<std::mutex> lock(lock_);
    entries_.push_back({observer, name, std::move(callback)});
}

void CDNotificationCenter::removeObserver(const void* observer, const std::string& name) {
    std::lock_guard<std::mutex> lock(lock_);
    // The observer is only compared as an address, not dereferenced. Adding the same observer and
    // name twice makes two entries, and one removal drops both.
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [&](const Entry& e) { return e.observer == observer && (name.empty() || e.name == name); }),
                   entries_.end());
}

void CDNotificationCenter::post(const std::string& name) {
    // Called without the lock held, so observers may post, add and remove.
    std::vector<std::function<void()>> callbacks;
    {
        std::lock_guard<std::mutex> lock(lock_);
        for (const Entry& e : entries_)
            if (e.name == name) callbacks.push_back(e.callback);
    }
    for (auto& callback : callbacks) callback();
}

int CDNotificationCenter::observerCount(const std::string& name) const {
    std::lock_guard<std::mutex> lock(lock_);
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; }));
}

} // namespace engine
