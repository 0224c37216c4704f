// What a .sam animation node tells its creator: a section ended, or a time event of the section
// was passed. The node does not own its listener.
#pragma once
#include <string>

namespace SamAnim {

class SamAnimNodeListener {
public:
    virtual void onSectionFinished(int nodeId, const std::string& sectionLabel) = 0;
    virtual void onTimeEvent(int nodeId, const std::string& eventLabel, int eventId) = 0;

protected:
    // Never deleted through this interface.
    ~SamAnimNodeListener() = default;
};

} // namespace SamAnim
