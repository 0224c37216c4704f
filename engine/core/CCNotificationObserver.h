// One named observer of the notification centre. Target and object are not retained.
#pragma once
#include <string>

#include "engine/core/CCObject.h"

namespace engine {

class CCNotificationObserver : public CCObject {
public:
    CCNotificationObserver(CCObject* target, CCMenuCallback callback, const char* name, CCObject* object);

    virtual CCObject* getTarget() const { return m_target; }
    virtual CCMenuCallback getCallback() const { return m_callback; }
    virtual const char* getName() const { return m_name.c_str(); }
    virtual CCObject* getObject() const { return m_object; }

private:
    CCObject* m_target;
    CCMenuCallback m_callback;
    std::string m_name;
    CCObject* m_object;
};

} // namespace engine
