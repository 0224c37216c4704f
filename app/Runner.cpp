#include "app/Runner.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cxxabi.h>
#include <typeinfo>

#include "app/DemoApplication.h"
#include "app/MessageBoxOverlay.h"
#include "app/NodeDump.h"
#include "engine/core/CCArray.h"
#include "engine/core/CCClock.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCEGLViewProtocol.h"
#include "engine/core/CCRandom.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/core/CCScene.h"
#include "engine/platform/AppController.h"
#include "engine/platform/CCApplication.h"
#include "engine/platform/CCDirectorCaller.h"
#include "engine/platform/CCPlatformCommon.h"
#include "engine/platform/EAGLView.h"
#include "engine/render/CCFileUtils.h"
#include "game/foundation/AppDelegate.h"
#include "app/CaseStart.h"
#include "game/foundation/DefinitionsWorkbook.h"
#include "game/foundation/GameTrace.h"
#include "game/foundation/StringDatabase.h"
#include "game/frontend/TutorialManager.h"
#include "host/store/Store.h"
#include "platform/IOSWrapper.h"
#include "host/audio/MusicPlayer.h"
#include "host/defaults/UserDefaults.h"
#include "host/dispatch/MainQueue.h"
#include "host/files/DataFiles.h"
#include "host/net/FtpsClient.h"
#include "host/net/HttpsClient.h"
#include "host/notifications/LocalNotifications.h"
#include "host/links/Links.h"
#include "host/settings/PlatformSettings.h"
#include "host/window/Screenshot.h"
#include "host/window/Ticker.h"
#include "host/window/sdl/SdlWindow.h"
#include "platform/terms/Terms.h"

#ifndef DET_DEFAULT_CONTENT_DIR
#define DET_DEFAULT_CONTENT_DIR "content"
#endif

namespace app {

namespace {

using host::HostEvent;

bool makeFolders(const std::string& path) {
    if (path.empty()) return true;
    std::string partial;
    size_t pos = 0;
    while (pos != std::string::npos) {
        pos = path.find('/', pos + 1);
        partial = path.substr(0, pos);
        if (partial.empty()) continue;
        if (mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return true;
}

bool isFolder(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// What keeps a folder from being the game's content: empty when the workbook and string table are there.
std::string missingContent(const std::string& folder) {
    if (!isFolder(folder)) return "does not exist";
    struct Needed {
        const char* what;
        const char* file;
    };
    std::string missing;
    for (const Needed& n : {Needed{"the definitions workbook", kDefinitionsWorkbookFile},
                            Needed{"the string table", kStringTableFile}}) {
        if (isFile(folder + "/" + n.file)) continue;
        missing += missing.empty() ? "lacks " : " and ";
        missing += std::string(n.what) + " " + n.file;
    }
    return missing;
}

// Why files cannot be kept in the folder (made when missing), or empty when a file can be written there.
std::string unwritableFolder(const std::string& folder) {
    if (!makeFolders(folder)) return std::string("cannot be created (") + std::strerror(errno) + ")";
    std::string probe = folder + "/.write-test-XXXXXX";
    const int fd = mkstemp(&probe[0]);
    if (fd < 0) return std::string("cannot be written (") + std::strerror(errno) + ")";
    close(fd);
    unlink(probe.c_str());
    return std::string();
}

bool hasEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

void reportNoDisplay() {
    std::fprintf(stderr,
                 "detective: no display found (DISPLAY and WAYLAND_DISPLAY unset or not answering); run it in a "
                 "desktop session, or add --headless to run without a window\n");
}

std::ofstream* g_trace = nullptr;

std::string className(const std::type_info& type) {
    int status = 0;
    char* d = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && d ? d : type.name();
    std::free(d);
    return name;
}

// A game screen is a layer the director runs inside a plain scene of its own: name the screen, not the
// wrapper, so a trace says which screen is up.
std::string sceneName(engine::CCScene* scene) {
    if (!scene) return "none";
    if (typeid(*scene) == typeid(engine::CCScene) && scene->getChildren() && scene->getChildren()->count() > 0) {
        const engine::CCObject* screen = scene->getChildren()->objectAtIndex(0);
        return className(typeid(*screen));
    }
    return className(typeid(*scene));
}

} // namespace

TickerClock::TickerClock(const host::Ticker& ticker) : m_ticker(ticker) { engine::CCSystemClock::shared()->now(m_start); }

bool TickerClock::now(engine::CCTimeValue& out) {
    const int64_t us = m_start.microseconds + m_ticker.tickMicroseconds();
    out.seconds = m_start.seconds + us / 1000000;
    out.microseconds = us % 1000000;
    return true;
}

void writeTraceLine(const std::string& line) {
    if (!g_trace) return;
    *g_trace << line << "\n";
    g_trace->flush();
}

Runner::Runner(const Options& options) : m_options(options) {}

Runner::~Runner() {
    // The director's own end first: the running scene exits and is cleaned up (which stops its
    // actions and timers), the engine's caches are emptied while the GL context still exists, the
    // display link stops, and the director releases itself. Then the view, then the window.
    installMessageBoxOverlay(false);
    installGameTrace(nullptr);
    if (g_trace == &m_trace) g_trace = nullptr;
    if (engine::CCDirector::hasInstance()) {
        engine::CCDirector* director = engine::CCDirector::instance();
        director->end();
        director->mainLoop();
    }
    engine::CCDirectorCaller::destroy();
    // The sound engine closes its device (the scenes have stopped their sounds by now).
    engine::SimpleAudioEngine::end();
    m_controller.reset();
    m_window.reset();
    if (engine::CCDirector::hasInstance()) engine::CCDirector::instance()->setClock(nullptr);
}

bool Runner::prepare(int& exitCode) {
    exitCode = 2;
    if (!m_options.inputFile.empty()) {
        std::string error;
        if (!m_script.load(m_options.inputFile, error)) {
            std::fprintf(stderr, "detective: %s\n", error.c_str());
            return false;
        }
        m_hasScript = true;
    }
    const std::string contentDir = m_options.contentDir.empty() ? DET_DEFAULT_CONTENT_DIR : m_options.contentDir;
    const std::string contentProblem = missingContent(contentDir);
    if (!contentProblem.empty()) {
        std::fprintf(stderr, "detective: content folder %s %s\n", contentDir.c_str(), contentProblem.c_str());
        return false;
    }
    exitCode = 1;
    // A windowed run needs a display; SDL would otherwise fall back to an invisible surface. A caller
    // who names a video driver gets that driver.
    const bool driverChosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
    const bool needsDisplay = !m_options.headless && !driverChosen;
    if (needsDisplay && !hasEnv("DISPLAY") && !hasEnv("WAYLAND_DISPLAY")) {
        reportNoDisplay();
        return false;
    }
    if (m_options.headless) {
        // No display needed: SDL's offscreen driver over EGL, unless the caller chose a driver.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    }
    engine::CCFileUtils::setBundleRoot(contentDir);
    const std::string dataDir = m_options.dataDir.empty() ? host::files::dataFolder() : m_options.dataDir;
    const std::string dataProblem = unwritableFolder(dataDir);
    if (!dataProblem.empty()) {
        // The game still runs; the player is told (on screen once it runs) that nothing will be kept.
        m_dataFolderWarning = "The data folder " + dataDir + " " + dataProblem + ": progress and settings will not be saved.";
        std::fprintf(stderr, "detective: data folder %s %s; progress and settings will not be saved\n", dataDir.c_str(),
                     dataProblem.c_str());
    }
    engine::CCFileUtils::setDocumentsRoot(dataDir);
    if (m_options.acceptTerms) terms::Terms::seedAcceptedStore(terms::TERMS_COMPLIANCE_LEVEL_FULLY_COMPLIANT_ADULT_CONTENT);
    if (m_options.skipTutorial) TutorialManager::sharedManager()->setForcedSkip(true);
    // The platform stand-ins keep their small files in the same folder.
    host::defaults::UserDefaults::useFile(dataDir + "/userdefaults.xml");
    host::notifications::LocalNotifications::useFile(dataDir + "/notifications.xml");
    host::settings::PlatformSettings::useFile(m_options.platformConfig.empty()
                                                  ? host::settings::PlatformSettings::defaultPath()
                                                  : m_options.platformConfig);
    host::store::Store::useFiles(contentDir + "/host/store_catalogue.txt", dataDir + "/store_transactions.txt");
    if (m_options.screenshotEvery > 0 && !makeFolders(m_options.screenshotDir)) {
        std::fprintf(stderr, "detective: cannot create screenshot folder %s\n", m_options.screenshotDir.c_str());
        return false;
    }
    if (!m_options.traceFile.empty()) {
        m_trace.open(m_options.traceFile, std::ios::trunc);
        if (!m_trace) {
            std::fprintf(stderr, "detective: cannot write trace %s\n", m_options.traceFile.c_str());
            return false;
        }
        g_trace = &m_trace;
    }
    // The one generator every random draw goes through.
    m_seed = m_options.seed ? *m_options.seed : static_cast<uint32_t>(std::time(nullptr));
    engine::ccRandomSeed(m_seed);

    host::WindowConfig config;
    config.title = "Detective";
    config.width = m_options.windowWidth;
    config.height = m_options.windowHeight;
    config.fullscreen = m_options.fullscreen;
    config.hidden = m_options.headless;
    std::unique_ptr<host::SdlWindow> window = host::SdlWindow::create(config);
    if (!window) {
        std::fprintf(stderr, "detective: no window with an OpenGL ES 2.0 context could be opened\n");
        return false;
    }
    if (needsDisplay && !window->onScreen()) {
        reportNoDisplay();
        return false;
    }
    m_window = std::move(window);
    exitCode = 0;
    return true;
}

void Runner::injectTouch(int type, int finger, float x, float y) {
    engine::CCEGLViewProtocol* view = engine::CCDirector::instance()->getGLView();
    if (!view) return;
    // Design points (origin bottom left) -> view points (origin top left) -> surface pixels.
    const float viewY = view->designResolution().height - y;
    const engine::CCRect2D vp = view->viewportRect();
    const float px = x * view->getScaleX() + vp.origin.x;
    const float py = viewY * view->getScaleY() + vp.origin.y;
    m_window->inject(HostEvent::touch(static_cast<HostEvent::Type>(type), kScriptTouchIdBase + finger, px, py));
}

void Runner::deliverScriptFrame(int64_t frame) {
    if (!m_hasScript) return;
    using K = ScriptStep::Kind;
    using T = HostEvent::Type;
    for (const ScriptStep& s : m_script.takeFrame(frame)) {
        switch (s.kind) {
        case K::Down: injectTouch(static_cast<int>(T::TouchesBegan), s.finger, s.x, s.y); break;
        case K::Move: injectTouch(static_cast<int>(T::TouchesMoved), s.finger, s.x, s.y); break;
        case K::Up: injectTouch(static_cast<int>(T::TouchesEnded), s.finger, s.x, s.y); break;
        case K::Cancel: injectTouch(static_cast<int>(T::TouchesCancelled), s.finger, s.x, s.y); break;
        case K::BackKey: m_window->inject(HostEvent::simple(T::BackKey)); break;
        case K::MenuKey: m_window->inject(HostEvent::simple(T::MenuKey)); break;
        case K::Backspace: m_window->inject(HostEvent::simple(T::DeleteBackward)); break;
        case K::Text: m_window->inject(HostEvent::typed(s.text)); break;
        case K::FocusLost: m_window->inject(HostEvent::simple(T::ResignActive)); break;
        case K::FocusGained: m_window->inject(HostEvent::simple(T::BecomeActive)); break;
        case K::Minimize:
            m_window->inject(HostEvent::simple(T::ResignActive));
            m_window->inject(HostEvent::simple(T::EnterBackground));
            break;
        case K::Restore:
            m_window->inject(HostEvent::simple(T::EnterForeground));
            m_window->inject(HostEvent::simple(T::BecomeActive));
            break;
        case K::Quit: m_window->inject(HostEvent::simple(T::Quit)); break;
        case K::Screenshot: m_shotsThisFrame.push_back(s.text); break;
        case K::Resize: m_window->resize(static_cast<int>(s.x), static_cast<int>(s.y)); break;
        }
    }
}

void Runner::beforeFrame(int64_t frame) {
    engine::EAGLView* view = m_controller->view();
    m_everyThisFrame = m_options.screenshotEvery > 0 && (frame + 1) % m_options.screenshotEvery == 0;
    m_finalThisFrame = !m_options.screenshotFile.empty() && m_options.frames && frame + 1 == *m_options.frames;
    if (m_everyThisFrame || m_finalThisFrame || !m_shotsThisFrame.empty())
        view->captureNextFrame();
    else
        view->cancelCaptureRequest();
}

bool Runner::writeCapture(const std::string& path) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!m_controller->view()->takeCapture(rgba, w, h) || !host::writePngFile(path, w, h, rgba)) {
        std::fprintf(stderr, "detective: screenshot %s not written\n", path.c_str());
        m_failed = true;
        return false;
    }
    return true;
}

bool Runner::afterFrame(int64_t frame, bool drawn) {
    if (!drawn) {
        // Paused in the background: nothing was presented to capture.
        for (const std::string& shot : m_shotsThisFrame)
            std::fprintf(stderr, "detective: frame %lld was not drawn; screenshot %s skipped\n",
                         static_cast<long long>(frame), shot.c_str());
    } else {
        for (const std::string& shot : m_shotsThisFrame) writeCapture(shot);
        if (m_everyThisFrame) {
            char name[64];
            std::snprintf(name, sizeof name, "/frame-%06lld.png", static_cast<long long>(frame + 1));
            writeCapture(m_options.screenshotDir + name);
        }
        if (m_finalThisFrame) m_finalCaptured = true;
    }
    m_shotsThisFrame.clear();
    traceSceneChange(frame);
    return true;
}

void Runner::traceSceneChange(int64_t frame) {
    if (!m_trace.is_open()) return;
    engine::CCScene* scene = engine::CCDirector::instance()->getRunningScene();
    if (scene == m_tracedScene) return;
    m_tracedScene = scene;
    writeTraceLine("frame " + std::to_string(frame) + " scene " + sceneName(scene));
}

bool Runner::finish() {
    bool ok = !m_failed;
    if (!m_options.screenshotFile.empty()) {
        // Without a frame limit every frame was kept; with one, the last frame's capture, or
        // (when the last frame was not drawn) the latest one before it.
        if (!m_finalCaptured && !(m_controller->view() && m_controller->view()->hasCapture()))
            std::fprintf(stderr, "detective: no frame was drawn for screenshot %s\n", m_options.screenshotFile.c_str());
        ok = writeCapture(m_options.screenshotFile) && ok;
    }
    if (!m_options.dumpNodesFile.empty()) {
        std::ofstream out(m_options.dumpNodesFile, std::ios::trunc);
        if (!out) {
            std::fprintf(stderr, "detective: cannot write node dump %s\n", m_options.dumpNodesFile.c_str());
            ok = false;
        } else {
            dumpNodeTree(engine::CCDirector::instance()->getRunningScene(), out);
        }
    }
    return ok;
}

int Runner::run() {
    int exitCode = 0;
    if (!prepare(exitCode)) return exitCode;

    if (m_options.fixedStep)
        m_ticker = std::make_unique<host::ManualTicker>();
    else
        m_ticker = std::make_unique<host::RealTicker>();
    if (m_options.fixedStep) {
        m_fixedClock = std::make_unique<TickerClock>(*m_ticker);
        engine::CCDirector::instance()->setClock(m_fixedClock.get());
    }

    // The game's application object, or the engine demo with --demo (or when an application object is
    // registered already); either registers itself for the controller.
    std::unique_ptr<engine::CCApplication> application;
    if (!engine::CCApplication::instance()) {
        if (m_options.demo) {
            application = std::make_unique<DemoApplication>();
        } else {
            application = std::make_unique<AppDelegate>(m_seed);
            // Events posted and sounds played go to the trace (nothing is written without --trace).
            if (m_trace.is_open()) {
                installGameTrace(&writeTraceLine);
                // So do the outside pages asked for.
                host::links::setLinkObserver([](const std::string& url, bool accepted) {
                    writeTraceLine("link " + url + (accepted ? "" : " refused"));
                });
            }
        }
    }
    m_controller = std::make_unique<engine::AppController>(*m_window);
    if (!m_controller->didFinishLaunching()) {
        std::fprintf(stderr, "detective: start-up failed\n");
        return 1;
    }
    if (m_options.startCase && !m_options.demo) {
        // The definitions are loaded with the first scene; the case starts in its place.
        std::string error;
        if (!checkCaseStart(*m_options.startCase, m_options.startStep, error)) {
            std::fprintf(stderr, "detective: %s\n", error.c_str());
            return 2;
        }
        // The menu is skipped; its terms are not.
        IOSWrapper::startTerms();
        startCase(*m_options.startCase, m_options.startStep);
    }
    if (!m_options.screenshotFile.empty() && !m_options.frames) m_controller->view()->setCaptureEveryFrame(true);
    // Alerts and developer message boxes: on screen (headless runs draw them too, so their pictures and scripts
    // meet what a player would), in the log and the trace always.
    installMessageBoxOverlay(true, [](const engine::CCMessageBoxRecord& box) {
        writeTraceLine("message box [" + box.title + "]: " + box.message);
    });
    if (!m_options.headless && !m_dataFolderWarning.empty())
        engine::engineMessageBox(m_dataFolderWarning.c_str(), "Saving is off");
    traceSceneChange(-1);

    int64_t frame = 0;
    deliverScriptFrame(frame);
    while (!m_options.frames || frame < *m_options.frames) {
        if (!m_options.fixedStep && m_controller->isInBackground()) {
            // Minimised: the ticks stop until the window comes back. Fixed-step runs keep
            // counting frames, so their scripts and frame limits always end.
            m_window->waitForEvents(250);
            if (!m_controller->pumpEvents()) break;
            continue;
        }
        m_ticker->waitForTick();
        if (!m_controller->pumpEvents()) break;
        beforeFrame(frame);
        const uint32_t presentedBefore = m_controller->view()->presentedFrames();
        if (!m_controller->onDisplayRefresh()) continue;
        // Streaming music is refilled once a frame.
        host::audio::MusicPlayer::updateAll();
        // Network answers and work queued to the main thread run once a frame, after the scene's update.
        host::net::HttpsClient::poll();
        host::net::FtpsClient::poll();
        host::dispatch::drainMain();
        afterFrame(frame, m_controller->view()->presentedFrames() != presentedBefore);
        ++frame;
        deliverScriptFrame(frame);
    }
    return finish() ? 0 : 1;
}

} // namespace app
