// The view that carries the GLES 2.0 surface, over the host window: sets up the renderer,
// presents frames, turns host touches into the GL view's touch calls, serves the on-screen
// keyboard stand-in (notices, first-responder text input) and can capture what it presents.
// One shared view exists; main thread only.
#pragma once
#include <GLES2/gl2.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/CCGeometry.h"
#include "engine/core/CCTextInputDispatcher.h"
#include "engine/platform/CCES2Renderer.h"
#include "host/window/HostEvent.h"

namespace host {
class Window;
}

namespace engine {

extern const char* const kEAGLColorFormatRGBA8;
extern const char* const kEAGLColorFormatRGB565;

// A text field shown over the view (the edit box's field). While the keyboard is up, the first
// field that is first responder gets typed text, and a touch on the view closes its keyboard.
class EAGLTextField {
public:
    virtual ~EAGLTextField() = default;
    virtual bool isFirstResponder() const = 0;
    virtual bool resignFirstResponder() = 0;
    virtual void insertText(const std::string& utf8) = 0;
    virtual void deleteBackward() = 0;
};

class EAGLView {
public:
    // Sets up the surface on the window; null when that fails. A successful view becomes the
    // shared view. Destroying it clears the shared view.
    static std::unique_ptr<EAGLView> create(host::Window* window, const std::string& pixelFormat = kEAGLColorFormatRGBA8,
                                            GLenum depthFormat = kCCDepth24Stencil8, bool preserveBackbuffer = false,
                                            bool multiSampling = false, unsigned samples = 0);
    static EAGLView* sharedEGLView();
    ~EAGLView();
    EAGLView(const EAGLView&) = delete;
    EAGLView& operator=(const EAGLView&) = delete;

    // Surface size in pixels.
    int getWidth() const;
    int getHeight() const;
    CCSize2D surfaceSize() const { return m_size; }
    // Resizes the buffers to the window, tells the director's GL view when the surface changed size,
    // and has the director draw a frame at once.
    void layoutSubviews();
    void setNeedsLayout() { m_needsLayout = true; }
    bool needsLayout() const { return m_needsLayout; }
    void layoutIfNeeded();
    // Presents the frame (capturing it first when asked to).
    void swapBuffers();
    static GLenum convertPixelFormat(const std::string& format);
    float contentScaleFactor() const { return m_contentScaleFactor; }

    // Touches from the host window (platform ids, surface pixels from the top left).
    void handleTouches(const host::HostEvent& event);
    // Keyboard will/did show/hide notices from the host window.
    void onUIKeyboardNotification(const host::HostEvent& event);
    // Moves the view up by `distance` design points (0 puts it back). The picture is not moved on
    // this host: no keyboard is drawn over it.
    void doAnimationWhenKeyboardMoveWithDuration(float duration, float distance);
    // Hands the stored keyboard-will-show notice out again, for a newly chosen edit field.
    void doAnimationWhenAnotherEditBeClicked();
    float frameOffsetY() const { return m_frameOffsetY; }

    // First-responder text input: the view takes typed text only after becomeFirstResponder.
    bool canBecomeFirstResponder() { m_markedText.clear(); return !m_isUseUITextField; }
    bool becomeFirstResponder();
    bool resignFirstResponder();
    bool isFirstResponder() const { return m_firstResponder; }
    // Both drop any text being composed.
    void insertText(const std::string& utf8);
    void deleteBackward();
    bool hasText() const { return false; }
    // Text an input method is composing: kept until typed text replaces it or unmarkText
    // inserts it as typed text. Empty drops it.
    void setMarkedText(const std::string& utf8) { m_markedText = utf8; }
    void unmarkText();
    const std::string& markedText() const { return m_markedText; }
    // Opens or closes the keyboard stand-in (text input and its notices) for a text field.
    void setKeyboardOpen(bool open);

    void addTextField(EAGLTextField* field);
    void removeTextField(EAGLTextField* field);

    bool isKeyboardShown() const { return m_isKeyboardShown; }
    const CCRect2D& caretRect() const { return m_caretRect; }
    bool hasKeyboardShowNotification() const { return m_hasKeyboardShowNotification; }

    // Detaches the view from the window (shut-down): nothing is presented afterwards.
    void removeFromSuperview() { m_inSuperview = false; }
    bool isInSuperview() const { return m_inSuperview; }

    // The next presented frame is read back before it is shown (or every frame while
    // captureEveryFrame is set); takeCapture hands out the last one read.
    void captureNextFrame() { m_captureNext = true; }
    void cancelCaptureRequest() { m_captureNext = false; }
    void setCaptureEveryFrame(bool every) { m_captureEvery = every; }
    bool hasCapture() const { return m_captureWidth > 0; }
    bool takeCapture(std::vector<uint8_t>& rgbaTopDown, int& width, int& height);
    uint32_t presentedFrames() const { return m_presented; }

    host::Window* window() const { return m_window; }
    CCES2Renderer* renderer() const { return m_renderer.get(); }
    const std::string& pixelFormat() const { return m_pixelFormat; }
    GLenum depthFormat() const { return m_depthFormat; }

private:
    EAGLView() = default;
    bool setupSurface();
    void deliverKeyboardInfo(host::HostEvent::Type type, CCIMEKeyboardNotificationInfo& info);
    CCIMEKeyboardNotificationInfo keyboardInfoFrom(const host::HostEvent& event) const;

    host::Window* m_window = nullptr;
    std::unique_ptr<CCES2Renderer> m_renderer;
    std::string m_pixelFormat;
    GLenum m_depthFormat = 0;
    bool m_preserveBackbuffer = false;
    bool m_multiSampling = false;
    unsigned m_requestedSamples = 0;
    CCSize2D m_size;
    float m_contentScaleFactor = 1.0f;
    bool m_needsLayout = false;
    bool m_inSuperview = true;

    bool m_isUseUITextField = true;
    std::string m_markedText;
    bool m_firstResponder = false;
    CCRect2D m_caretRect;
    float m_frameOffsetY = 0;
    host::HostEvent m_keyboardShowNotification;
    bool m_hasKeyboardShowNotification = false;
    bool m_isKeyboardShown = false;
    std::vector<EAGLTextField*> m_textFields;
    // Platform ids whose began call was delivered and whose end has not come yet.
    std::set<int32_t> m_downIds;

    bool m_captureNext = false;
    bool m_captureEvery = false;
    std::vector<uint8_t> m_capture;
    int m_captureWidth = 0, m_captureHeight = 0;
    uint32_t m_presented = 0;
};

} // namespace engine
