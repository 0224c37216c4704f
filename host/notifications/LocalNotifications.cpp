#include "host/notifications/LocalNotifications.h"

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

std::string defaultPath()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg)
        return std::string(xdg) + "/detective/notifications.xml";
    const char* home = std::getenv("HOME");
    if (home && *home)
        return std::string(home) + "/.local/share/detective/notifications.xml";
    return "notifications.xml";
}

} // namespace

LocalNotifications& LocalNotifications::standard()
{
    static LocalNotifications* instance = [] {
        auto* list = new LocalNotifications();
        list->path_ = defaultPath();
        list->load();
        return list;
    }();
    return *instance;
}

void LocalNotifications::useFile(const std::string& path)
{
    LocalNotifications& list = standard();
    list.path_ = path;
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
    const std::string temp = path_ + ".tmp";
    FILE* file = std::fopen(temp.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "notifications: cannot write '%s'\n", temp.c_str());
        return false;
    }
    const size_t length = static_cast<size_t>(printer.CStrSize() - 1);
    bool ok = std::fwrite(printer.CStr(), 1, length, file) == length;
    ok = std::fclose(file) == 0 && ok;
    if (!ok || std::rename(temp.c_str(), path_.c_str()) != 0) {
        std::remove(temp.c_str());
        std::fprintf(stderr, "notifications: writing '%s' failed\n", path_.c_str());
        return false;
    }
    return true;
}

void LocalNotifications::schedule(const LocalNotification& notification)
{
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
        if (it->id == notification.id) {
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
