// Opens outside pages in the desktop's browser. Only http and https addresses are opened, every request is
// recorded, and the browser is started only when the caller allows it and the program does not run under CI.
#pragma once
#include <functional>
#include <string>

namespace host::links {

// True for an address of the form "http://..." or "https://..." (any case) without blanks or control bytes.
bool isWebAddress(const std::string& url);

// Records the address; when allowed and outside CI starts "xdg-open <url>" (an argument vector, no shell).
// False when the address is refused or the browser could not be started.
bool openWebAddress(const std::string& url, bool allowed);

// Observer of every address asked for (tests), with whether it was accepted; empty for none.
void setLinkObserver(std::function<void(const std::string& url, bool accepted)> observer);

} // namespace host::links
