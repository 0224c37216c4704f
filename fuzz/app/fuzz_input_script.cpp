// Input scripts from any bytes: parsing either fails with a line number or gives steps in
// frame order with fingers in range.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    app::InputScript script;
    std::string error;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!script.parse(text, error)) {
        if (error.rfind("line ", 0) != 0 || !script.steps().empty()) std::abort();
        return 0;
    }
    int64_t previous = 0;
    for (const app::ScriptStep& s : script.steps()) {
        if (s.frame < previous || s.finger < 0 || s.finger >= app::InputScript::kMaxFingers) std::abort();
        previous = s.frame;
    }
    size_t taken = 0;
    for (int64_t f = 0; f <= script.lastFrame() && f < 10000; ++f) taken += script.takeFrame(f).size();
    if (script.lastFrame() < 10000 && taken != script.steps().size()) std::abort();
    return 0;
}
