// A window driven by tests: a fixed size, no GL context, events only from inject().
// Counts presented frames and remembers whether text input is open.
#pragma once
#include "host/window/Window.h"

namespace host {

class ManualWindow : public Window {
public:
    ManualWindow(int width, int height) : width_(width), height_(height) {}

    bool hasGL() const override { return false; }
    int pixelWidth() const override { return width_; }
    int pixelHeight() const override { return height_; }
    bool makeCurrent() override { return true; }
    void present() override { ++presents_; }
    bool pollEvent(HostEvent& out) override { return takeInjected(out); }
    void waitForEvents(int) override {}

    int presents() const { return presents_; }
    bool textInputActive() const { return textInput_; }
    void resize(int width, int height) override {
        width_ = width;
        height_ = height;
        inject(HostEvent::simple(HostEvent::Type::Resized));
    }

protected:
    void setTextInputActive(bool active) override { textInput_ = active; }

private:
    int width_, height_;
    int presents_ = 0;
    bool textInput_ = false;
};

} // namespace host
