/*
 * Checks web addresses and hands accepted ones to xdg-open as a separate process. openWebAddress
 * tells the observer first, so refused, disallowed and CI requests are seen too. Started processes
 * go into a list that a later call reaps without blocking. The observer and the list are statics
 * without a lock, so calls must not overlap.
 */
#include "host/links/Links.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace host::links {

namespace {

std::function<void(const std::string&, bool)>& observerSlot()
{
    static std::function<void(const std::string&, bool)> observer;
    return observer;
}

// Only the text is lowered, so the prefix must be given in lower case.
bool startsWithNoCase(const std::string& text, const char* prefix)
{
    size_t i = 0;
    for (; prefix[i]; ++i)
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}

std::vector<pid_t>& children()
{
    static std::vector<pid_t> started;
    return started;
}

void reapEnded()
{
    std::vector<pid_t>& started = children();
    for (size_t i = 0; i < started.size();) {
        int status = 0;
        // Zero means still running. An ended child or an error drops the entry, and the index
        // stays because the next entry moves into its place.
        if (waitpid(started[i], &status, WNOHANG) != 0)
            started.erase(started.begin() + static_cast<long>(i));
        else
            ++i;
    }
}

bool underCi()
{
    const char* ci = std::getenv("CI");
    return ci && *ci && std::string(ci) != "0" && std::string(ci) != "false";
}

} // namespace

bool isWebAddress(const std::string& url)
{
    const size_t schemeLength = startsWithNoCase(url, "https://") ? 8 : startsWithNoCase(url, "http://") ? 7 : 0;
    if (schemeLength == 0 || url.size() == schemeLength)
        return false;
    // Unsigned, so that UTF-8 bytes from 0x80 up do not turn negative and fail the test.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f)
            return false;
    return true;
}

bool openWebAddress(const std::string& url, bool allowed)
{
    const bool accepted = isWebAddress(url);
    if (observerSlot())
        observerSlot()(url, accepted);
    if (!accepted) {
        std::fprintf(stderr, "Links: refused an address that is not http or https\n");
        return false;
    }
    // True here means the address was accepted, not that a browser was started.
    if (!allowed || underCi())
        return true;
    reapEnded();
    char program[] = "xdg-open";
    std::string argument = url;
    char* argv[] = {program, argument.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, program, nullptr, nullptr, argv, environ) != 0) {
        std::fprintf(stderr, "Links: could not start xdg-open\n");
        return false;
    }
    // Not waited for here: a browser started in the foreground must not stop the game. Children that have
    // ended are reaped on the next call.
    children().push_back(child);
    return true;
}

void setLinkObserver(std::function<void(const std::string& url, bool accepted)> observer)
{
    observerSlot() = std::move(observer);
}

} // namespace host::links
