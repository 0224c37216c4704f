// The game-service and cloud-copy services of the platform bridge.
#include "platform/IOSWrapper.h"

#include "game/foundation/GameResources.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "host/cloud/CloudContainer.h"
#include "host/files/DataFiles.h"
#include "platform/IOSMultiDelegate.h"
#include "platform/SaveDocument.h"

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

namespace {

enum ICloudStatus {
    kICloudIdle = 0,
    kICloudUploaded = 1,
    kICloudDownloaded = 2,
    kICloudNotMade = 3,
    kICloudRefused = 4,
    kICloudUnavailable = 5,
    kICloudUploadFailed = 6,
    kICloudNotOpened = 7,
    kICloudWorking = 8,
};

struct CloudState {
    int status = kICloudIdle;
    // Each transfer and each reset takes a new number; an answer for an older one is dropped.
    unsigned transfer = 0;
};

CloudState& cloud()
{
    static CloudState state;
    return state;
}

std::string documentPath()
{
    const std::string container = host::cloud::containerPath();
    return container.empty() ? std::string() : container + "/Documents/QMRSavedGame";
}

// The current save file, copied beside itself before a download replaces it; false when it exists and could
// not be copied.
bool copyCurrentSaveAside()
{
    ProfileManager* manager = ProfileManager::getInstance();
    if (!manager || manager->getCurrentIndex() < 0)
        return true;
    const std::string path = profileSavePath(profileSaveFileName(manager->getCurrentIndex()));
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return true;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return host::files::replaceFile(path + ".before-icloud", bytes.str(), "icloud");
}

// A new transfer (working, status 8) that makes any running one stale; none without a cloud account (status 5).
std::optional<unsigned> startTransfer()
{
    CloudState& state = cloud();
    const unsigned transfer = ++state.transfer;
    state.status = kICloudWorking;
    if (!IOSWrapper::isICloudAvailable()) {
        state.status = kICloudUnavailable;
        return std::nullopt;
    }
    return transfer;
}

} // namespace

// ---- game service ----

void IOSWrapper::initGameCenter()
{
    IOSMultiDelegate::sharedInstance()->initGameCenter();
}

bool IOSWrapper::isGameCenterLoggedIn()
{
    return IOSMultiDelegate::sharedInstance()->ISUserLoggedToGC();
}

void IOSWrapper::reportScore(int points, const char* leaderboardId)
{
    IOSMultiDelegate::sharedInstance()->ReportScore(leaderboardId ? leaderboardId : "", points);
}

void IOSWrapper::reportAchievement(const std::string& achievementId)
{
    IOSMultiDelegate::sharedInstance()->ReportAchievement(achievementId, 100);
}

void IOSWrapper::showAchievements()
{
    IOSMultiDelegate::sharedInstance()->ShowAchievements();
}

void IOSWrapper::showLeaderboards()
{
    IOSMultiDelegate::sharedInstance()->ShowLeaderboards();
}

// ---- cloud copy ----

bool IOSWrapper::isICloudAvailable()
{
    const std::string container = host::cloud::containerPath();
    if (container.empty()) {
        gameLog("No iCloud access");
        return false;
    }
    gameLog("iCloud access at %s", container.c_str());
    return true;
}

void IOSWrapper::uploadSaveToICloud()
{
    const std::optional<unsigned> started = startTransfer();
    if (!started)
        return;
    const unsigned transfer = *started;
    auto document = std::make_shared<SaveDocument>(documentPath());
    const std::string text = readCurrentSaveText();
    if (text.empty()) {
        // No save to send: the cloud copy is kept rather than replaced by nothing.
        gameLog("iCloud: no current save to upload");
        cloud().status = kICloudUploadFailed;
        return;
    }
    document->setMpData(text);
    document->saveToURL([document, transfer](bool success) {
        if (transfer != cloud().transfer)
            return;
        cloud().status = success ? kICloudUploaded : kICloudUploadFailed;
    });
}

void IOSWrapper::downloadSaveFromICloud()
{
    const std::optional<unsigned> started = startTransfer();
    if (!started)
        return;
    const unsigned transfer = *started;
    const std::string path = documentPath();
    if (path.empty()) {
        cloud().status = kICloudNotMade;
        return;
    }
    auto document = std::make_shared<SaveDocument>(path);
    document->openWithCompletionHandler([document, transfer](bool success) {
        // A transfer given up (reset) or replaced by a newer one imports nothing.
        if (transfer != cloud().transfer)
            return;
        if (!success) {
            cloud().status = kICloudNotOpened;
            return;
        }
        ProfileManager* manager = ProfileManager::getInstance();
        if (!document->mpData() || document->mpData()->empty() || !manager) {
            cloud().status = kICloudRefused;
            return;
        }
        if (!copyCurrentSaveAside()) {
            gameLog("iCloud: the local save could not be copied aside; nothing imported");
            cloud().status = kICloudRefused;
            return;
        }
        cloud().status = manager->importSaveText(*document->mpData()) ? kICloudDownloaded : kICloudRefused;
    });
}

int IOSWrapper::getICloudStatus()
{
    return cloud().status;
}

void IOSWrapper::resetICloudStatus()
{
    cloud().status = kICloudIdle;
    ++cloud().transfer;
}
