// Anything that shows a text: set and get the text. Labels implement it.
#pragma once

namespace engine {

class CCLabelProtocol {
public:
    virtual ~CCLabelProtocol() = default;
    virtual void setString(const char* text) = 0;
    virtual const char* getString() const = 0;
};

} // namespace engine
