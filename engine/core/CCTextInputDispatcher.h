// Connects the on-screen keyboard with text receivers: at most one receiver is attached and gets
// typed text and backspaces; every registered receiver hears keyboard show/hide notices.
// Receivers register themselves on construction and leave on destruction. Main thread only.
#pragma once
#include <cstdint>
#include <list>

#include "engine/core/CCGeometry.h"

namespace engine {

// The keyboard notice of the EAGL view: begin and end rectangles and the animation duration.
struct CCIMEKeyboardNotificationInfo {
    CCRect2D begin;
    CCRect2D end;
    float duration = 0.0f;
};

class CCIMEDelegate {
public:
    virtual ~CCIMEDelegate();
    // CCTextInputDispatcher::attachDelegate / detachDelegate of this receiver.
    virtual bool attachWithIME();
    virtual bool detachWithIME();

    // false here: a receiver must opt in.
    virtual bool canAttachWithIME();
    virtual void didAttachWithIME();
    virtual bool canDetachWithIME();
    virtual void didDetachWithIME();
    virtual void insertText(const char* text, int32_t length);
    virtual void deleteBackward();
    // Null here.
    virtual const char* getContentText();
    virtual void keyboardWillShow(CCIMEKeyboardNotificationInfo& info);
    virtual void keyboardDidShow(CCIMEKeyboardNotificationInfo& info);
    virtual void keyboardWillHide(CCIMEKeyboardNotificationInfo& info);
    virtual void keyboardDidHide(CCIMEKeyboardNotificationInfo& info);

protected:
    CCIMEDelegate();
};

class CCTextInputDispatcher {
public:
    static CCTextInputDispatcher* instance();

    // Newest first; a receiver is registered at most once. Not retained.
    void addDelegate(CCIMEDelegate* delegate);
    // Leaves the list; when it was attached, nothing is attached any more (no detach calls).
    void removeDelegate(CCIMEDelegate* delegate);
    bool attachDelegate(CCIMEDelegate* delegate);
    bool detachDelegate(CCIMEDelegate* delegate);

    void dispatchInsertText(const char* text, int32_t length);
    void dispatchDeleteBackward();
    void dispatchKeyboardWillShow(CCIMEKeyboardNotificationInfo& info);
    void dispatchKeyboardDidShow(CCIMEKeyboardNotificationInfo& info);
    void dispatchKeyboardWillHide(CCIMEKeyboardNotificationInfo& info);
    void dispatchKeyboardDidHide(CCIMEKeyboardNotificationInfo& info);

    CCIMEDelegate* getAttachedDelegate() const { return m_attached; }
    bool isRegistered(CCIMEDelegate* delegate) const;

private:
    CCTextInputDispatcher() = default;
    template <class Fn> void notifyAll(Fn fn);

    std::list<CCIMEDelegate*> m_delegates;
    CCIMEDelegate* m_attached = nullptr;
};

} // namespace engine
