/*
 * Reads and writes whole documents at once, inside the call, and delays only the answer by posting
 * it to the main queue. Callers thus get their result on a later pass, even for a failure.
 */
#include "host/cloud/CloudContainer.h"

#include "host/dispatch/MainQueue.h"
#include "host/files/DataFiles.h"
#include "host/settings/PlatformSettings.h"

#include <cstdlib>
#include <fstream>
#include <memory>

namespace host::cloud {

namespace {

// Missing, non-numeric and negative settings all give 0.
int delayPasses()
{
    const int passes = std::atoi(settings::PlatformSettings::current().value("icloud.delay_frames").c_str());
    return passes > 0 ? passes : 0;
}


} // namespace

std::string containerPath()
{
    return settings::PlatformSettings::current().value("icloud.folder");
}

void writeDocument(const std::string& path, const std::string& bytes, WriteAnswer answer)
{
    const bool ok = !path.empty() && files::replaceFile(path, bytes, "icloud");
    dispatch::postToMainAfterPasses(delayPasses(), [answer = std::move(answer), ok] {
        if (answer)
            answer(ok);
    });
}

void readDocument(const std::string& path, size_t maxBytes, ReadAnswer answer)
{
    // Shared so that copying the posted function does not copy the document.
    auto bytes = std::make_shared<std::string>();
    bool ok = false;
    std::ifstream in(path, std::ios::binary);
    if (in) {
        // With maxBytes 4, a 10-byte file yields 5 bytes, which tells the caller it is too long.
        bytes->resize(maxBytes + 1);
        in.read(&(*bytes)[0], static_cast<std::streamsize>(bytes->size()));
        bytes->resize(static_cast<size_t>(in.gcount()));
        // Reaching the end early sets eof and fail but not bad, so a short file counts as read.
        ok = !in.bad();
        if (!ok)
            bytes->clear();
    }
    dispatch::postToMainAfterPasses(delayPasses(), [answer = std::move(answer), ok, bytes] {
        if (answer)
            answer(ok, *bytes);
    });
}

} // namespace host::cloud
