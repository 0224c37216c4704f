// The local notifications in place of the platform's: each has an id, a fire time (seconds since 1970), a
// body, a button text and a badge number. Nothing is shown on this host; the pending list is kept in memory
// and written to a small XML file ("notifications.xml" in the data folder) on every change. Main thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace host::notifications {

struct LocalNotification {
    int id = 0;
    int64_t fireTime = 0;
    std::string body;
    std::string button;
    int badge = 0;
};

class LocalNotifications {
public:
    // The process-wide list; reads its file on first use.
    static LocalNotifications& standard();
    // Points the list at a file and reloads from it.
    static void useFile(const std::string& path);
    // The clock that "from now" counts from; an empty function restores the wall clock.
    static void setClock(std::function<int64_t()> clock);
    static int64_t now();

    // Replaces any pending notification of the same id.
    void schedule(const LocalNotification& notification);
    // False when none of that id was pending.
    bool cancel(int id);
    void cancelAll();
    // Pending notifications in the order they were scheduled.
    const std::vector<LocalNotification>& pending() const { return pending_; }
    const LocalNotification* find(int id) const;

    // The application's icon badge.
    int badgeNumber() const { return badge_; }
    void setBadgeNumber(int value);

    const std::string& path() const { return path_; }

private:
    LocalNotifications() = default;
    void load();
    bool save() const;

    std::vector<LocalNotification> pending_;
    int badge_ = 0;
    std::string path_;
};

} // namespace host::notifications
