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
    entries_.push_back({observer, name, std::move(callback), false});
}

void CDNotificationCenter::removeObserver(const void* observer, const std::string& name) {
    for (Entry& e : entries_)
        if (e.observer == observer && (name.empty() || e.name == name)) e.removed = true;
    // Entries are only erased when no post is under way, so a post never walks a moved vector.
    if (posting_ == 0)
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.removed; }),
                       entries_.end());
}

void CDNotificationCenter::post(const std::string& name) {
    ++posting_;
    const size_t count = entries_.size();  // observers added while posting wait for the next post
    for (size_t i = 0; i < count; ++i) {
        if (entries_[i].removed || entries_[i].name != name) continue;
        std::function<void()> callback = entries_[i].callback;
        callback();
    }
    if (--posting_ == 0)
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.removed; }),
                       entries_.end());
}

int CDNotificationCenter::observerCount(const std::string& name) const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                          [&](const Entry& e) { return !e.removed && e.name == name; }));
}

} // namespace engine
