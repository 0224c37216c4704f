/*
 * Keeps the pending notifications and the badge number in one process-wide object that mirrors an
 * XML file. load() fills the object from the file; the changing methods alter memory first and
 * then have save() rewrite the whole file. Nothing here compares fire times with the clock, so an
 * entry whose time has passed stays in the list until it is cancelled, replaced or dropped by
 * useFile().
 */
#include "host/notifications/LocalNotifications.h"

#include "host/files/DataFiles.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <tinyxml2.h>

namespace host::notifications {

namespace {

std::function<int64_t()>& clockFunction()
{
    static std::function<int64_t()> clock;
    return clock;
}

} // namespace

LocalNotifications& LocalNotifications::standard()
{
    // The path must be set before load() reads it. The object is not deleted, so it stays usable
    // while other statics are destroyed at exit.
    static LocalNotifications* instance = [] {
        auto* list = new LocalNotifications();
        list->path_ = host::files::dataFilePath("notifications.xml");
        list->load();
        return list;
    }();
    return *instance;
}

void LocalNotifications::useFile(const std::string& path)
{
    LocalNotifications& list = standard();
    list.path_ = path;
    // load() only appends, and returns early on a missing file, so the old entries and badge must
    // be cleared first.
    list.pending_.clear();
    list.badge_ = 0;
    list.load();
}

void LocalNotifications::setClock(std::function<int64_t()> clock)
{
    clockFunction() = std::move(clock);
}

int64_t LocalNotifications::now()
{
    if (clockFunction())
        return clockFunction()();
    return static_cast<int64_t>(std::time(nullptr));
}

void LocalNotifications::load()
{
    tinyxml2::XMLDocument document;
    if (document.LoadFile(path_.c_str()) != tinyxml2::XML_SUCCESS)
        return;
    const tinyxml2::XMLElement* root = document.FirstChildElement("notifications");
    if (!root)
        return;
    badge_ = root->IntAttribute("badge");
    for (const tinyxml2::XMLElement* e = root->FirstChildElement("notification"); e;
         e = e->NextSiblingElement("notification")) {
        LocalNotification n;
        n.id = e->IntAttribute("id");
        n.fireTime = e->Int64Attribute("fire");
        // Attribute() gives null for a missing attribute, which must not reach a std::string; the
        // numeric reads give 0 instead.
        const char* body = e->Attribute("body");
        const char* button = e->Attribute("button");
        n.body = body ? body : "";
        n.button = button ? button : "";
        n.badge = e->IntAttribute("badge");
        pending_.push_back(n);
    }
}

bool LocalNotifications::save() const
{
    tinyxml2::XMLDocument document;
    tinyxml2::XMLElement* root = document.NewElement("notifications");
    root->SetAttribute("badge", badge_);
    document.InsertEndChild(root);
    for (const LocalNotification& n : pending_) {
        tinyxml2::XMLElement* e = document.NewElement("notification");
        e->SetAttribute("id", n.id);
        e->SetAttribute("fire", n.fireTime);
        e->SetAttribute("body", n.body.c_str());
        e->SetAttribute("button", n.button.c_str());
        e->SetAttribute("badge", n.badge);
        root->InsertEndChild(e);
    }
    tinyxml2::XMLPrinter printer;
    document.Print(&printer);
    // CStrSize() counts the closing zero byte, so a text of 40 characters reports 41 and one is
    // taken off.
    return host::files::replaceFile(path_, std::string(printer.CStr(), static_cast<size_t>(printer.CStrSize() - 1)),
                                    "notifications");
}

void LocalNotifications::schedule(const LocalNotification& notification)
{
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
        if (it->id == notification.id) {
            // erase() invalidates the iterator, so the loop must stop here. The new entry goes to
            // the end: with ids 1, 2, 3, scheduling 1 again gives 2, 3, 1.
            pending_.erase(it);
            break;
        }
    }
    pending_.push_back(notification);
    save();
}

bool LocalNotifications::cancel(int id)
{
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
        if (it->id == id) {
            pending_.erase(it);
            save();
            return true;
        }
    }
    return false;
}

void LocalNotifications::cancelAll()
{
    pending_.clear();
    save();
}

// The pointer leads into the list, so use it before the next schedule(), cancel(), cancelAll() or
// useFile().
const LocalNotification* LocalNotifications::find(int id) const
{
    for (const LocalNotification& n : pending_)
        if (n.id == id)
            return &n;
    return nullptr;
}

void LocalNotifications::setBadgeNumber(int value)
{
    if (badge_ == value)
        return;
    badge_ = value;
    save();
}

} // namespace host::notifications
