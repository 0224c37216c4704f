// Feeds arbitrary bytes to the dialogue script parser and looks up what it built.
#include "game/caseflow/DialogScript.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DialogScript script = DialogScript::fromText(std::string(reinterpret_cast<const char*>(data), size));
    if (const std::vector<DialogLine>* lines = script.findSection("CaseStart")) {
        for (const DialogLine& line : *lines)
            (void)line.texts.size();
    }
    return 0;
}
