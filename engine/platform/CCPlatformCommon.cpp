/*
 * Prints developer messages, records message boxes and passes the wall clock on. A box goes to the
 * log, then to the list of shown boxes, then to the presenter if one is set. The presenter, the
 * list and the showing flag are process-wide and unlocked, so they belong to one thread.
 */
#include "engine/platform/CCPlatformCommon.h"

#include <cstdarg>
#include <cstdio>

namespace engine {

namespace {
CCMessageBoxPresenter& presenter() {
    static CCMessageBoxPresenter p;
    return p;
}
std::vector<CCMessageBoxRecord>& shown() {
    static std::vector<CCMessageBoxRecord> boxes;
    return boxes;
}
} // namespace

void engineLog(const char* format, ...) {
    // The extra byte holds the terminator, so exactly kMaxLogLength characters can still be
    // printed.
    char buffer[kMaxLogLength + 1] = {};
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);  // cuts at kMaxLogLength characters
    va_end(args);
    std::printf("Engine: %s\n", buffer);
    std::fflush(stdout);
}

void engineMessageBox(const char* message, const char* title) {
    CCMessageBoxRecord box;
    box.hasMessage = message != nullptr;
    box.hasTitle = title != nullptr;
    if (message) box.message = message;
    if (title) box.title = title;
    engineLog("message box [%s]: %s", box.hasTitle ? box.title.c_str() : "", box.hasMessage ? box.message.c_str() : "");
    shown().push_back(box);
    // Calling an empty std::function throws, hence the test. The box is already in the list when
    // the presenter runs.
    if (presenter()) presenter()(box);
}

void setMessageBoxPresenter(CCMessageBoxPresenter p) { presenter() = std::move(p); }
const std::vector<CCMessageBoxRecord>& shownMessageBoxes() { return shown(); }
void clearShownMessageBoxes() { shown().clear(); }

namespace {
bool g_boxShowing = false;
}
void setMessageBoxShowing(bool showing) { g_boxShowing = showing; }
bool isMessageBoxShowing() { return g_boxShowing; }

int timeOfDay(CCTimeValue* value) {
    if (value) CCSystemClock::shared()->now(*value);
    return 0;
}

} // namespace engine
