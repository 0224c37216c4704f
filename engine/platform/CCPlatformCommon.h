// The engine's developer diagnostics and its wall clock: the "Engine: " log line on standard
// output, the non-blocking message box, and the time of day the director's clock reads.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/CCClock.h"

namespace engine {

// Longest message engineLog prints; longer ones are cut.
constexpr size_t kMaxLogLength = 16383;

// "Engine: " + the printf-style message (at most kMaxLogLength characters) + newline, on stdout.
void engineLog(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// Shows a developer message box with an "OK" button and returns at once. Either text may be null.
// On this host the box is a log line, kept in a list for tests, and handed to the presenter when
// one is set (windowed runs show it on screen without blocking).
void engineMessageBox(const char* message, const char* title);

struct CCMessageBoxRecord {
    bool hasMessage = false, hasTitle = false;
    std::string message, title;
};
using CCMessageBoxPresenter = std::function<void(const CCMessageBoxRecord&)>;
void setMessageBoxPresenter(CCMessageBoxPresenter presenter);
// Every box shown so far, oldest first.
const std::vector<CCMessageBoxRecord>& shownMessageBoxes();
void clearShownMessageBoxes();
// Whether a box is on screen (its presenter says so): it takes the taps, even over an open keyboard.
void setMessageBoxShowing(bool showing);
bool isMessageBoxShowing();

// Fills the value with the wall-clock time; does nothing for null. Returns 0.
int timeOfDay(CCTimeValue* value);

} // namespace engine
