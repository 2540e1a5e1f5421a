/*
 * Runs the start-up of stage 1 as a small state machine driven by frame ticks and loader events.
 * start() runs the hooks and begins loading; the completion of content, data and additional data
 * each sets its own flag and then calls checkIfCanInitFrame2, which decides what comes next.
 * Additional data starts only after the data library is complete, and its assets are then merged
 * into that library. Once stage 2 exists, its init events drive the last phase, remove the loading
 * interface and show it.
 */
#include "ApplicationFrame1Abstract.h"

#include "ApplicationFrame2Abstract.h"
#include "ApplicationFrame2Event.h"

#include "display/DisplayEvents.h"
#include "display/Stage.h"
#include "foundation/AppUtils.h"
#include "foundation/AssetLibrary.h"
#include "foundation/Clock.h"
#include "foundation/Console.h"
#include "foundation/DebugSwitches.h"
#include "foundation/FrameTicker.h"
#include "foundation/LoaderEvent.h"
#include "ui/StatGraph.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace tessaru {

namespace {

// One source shared by all instances, created on first use. An empty function means that the
// program file's size is used instead.
ApplicationFrame1Abstract::ContentSource& contentSource() {
    static ApplicationFrame1Abstract::ContentSource source;
    return source;
}

// The program is installed whole: its file is the content, loaded before the first frame.
ApplicationFrame1Abstract::ContentBytes programBytes() {
    // Measured once, on the first call, and kept. The minimum of 1 covers a missing application
    // object or an unreadable file size: loaded and total stay equal and above zero, so the phase
    // comes out as 1 rather than 0.
    static const int64_t size = [] {
        const int64_t bytes =
            QCoreApplication::instance() ? QFileInfo(QCoreApplication::applicationFilePath()).size() : 0;
        return bytes > 0 ? bytes : 1;
    }();
    return {size, size};
}

} // namespace

ApplicationFrame1Abstract::ApplicationFrame1Abstract() = default;

// The tick callbacks and event handlers capture this, so they are all withdrawn here; stage 2 may
// be held elsewhere and outlive this node.
ApplicationFrame1Abstract::~ApplicationFrame1Abstract() {
    FrameTicker::remove(&m_contentTickKey);
    FrameTicker::remove(&m_stageSizeKey);
    if (m_screen)
        m_screen->removeEventListener(StageEvent::RESIZE, this);
    if (m_frame2)
        m_frame2->removeEventListeners(this);
}

void ApplicationFrame1Abstract::setContentSource(ContentSource source) {
    contentSource() = std::move(source);
}

ApplicationFrame1Abstract::ContentBytes ApplicationFrame1Abstract::contentBytes() {
    return contentSource() ? contentSource()() : programBytes();
}

// Runs after construction because shared_from_this() needs an owning shared_ptr and the virtual
// hooks need the finished subclass. m_screen is set first, since screen() dereferences it in the
// hooks. The defaults precede createAssets and initialize so that loading begins from zeroed
// phases.
void ApplicationFrame1Abstract::start(Stage& stage) {
    m_screen = &stage;
    if (parent() != &stage)
        stage.addChild(shared_from_this());
    setDefaultProperties();
    createAssets();
    initialize();
    const ContentBytes bytes = contentBytes();
    const double percent =
        bytes.total > 0 ? 100.0 * static_cast<double>(bytes.loaded) / static_cast<double>(bytes.total) : 0.0;
    info(QStringLiteral("Initial loader byte size is %1 bytes out of %2 bytes (%3% of total)")
             .arg(bytes.loaded)
             .arg(bytes.total)
             .arg(percent, 0, 'f', 2));
    // An installed program has all of its content from the start: the platform reports it complete
    // at once instead of leaving it to the sixth frame.
    if (!contentSource())
        onContentLoadingComplete();
}

void ApplicationFrame1Abstract::setDefaultProperties() {
    screen().setColor(0x000000);
    _contentLoadingPhase = 0;
    _dataLoadingPhase = 0;
    _additionalDataLoadingPhase = 0;
    _frame2DataLoadingPhase = 0;
    _isFrame2Inited = false;
    _framesAfterLoaded = 0;
    // Baselines for the speed estimate: onContentLoadingComplete counts only the time and bytes
    // that come after this point.
    _timeStartedLoading = static_cast<int32_t>(Clock::msSinceStart());
    _sizeAfterPreloader = static_cast<int32_t>(contentBytes().loaded);
}

void ApplicationFrame1Abstract::createAssets() {
    createLoadingInterface();
    if constexpr (DebugSwitches::INTERFACE_CREATE_STATS_GRAPH) {
        auto graph = addChild(std::make_shared<StatGraph>(210));
        graph->setAlpha(0.8);
    }
}

void ApplicationFrame1Abstract::initialize() {
    AppUtils::init(m_screen, this);
    AppUtils::resetContextMenu();
    // The stage's origin is its top-left corner and one unit is one screen pixel: nothing to set.

    FrameTicker::add(&m_contentTickKey, [this] { onContentLoadingTick(); });

    m_dataLibrary = std::make_unique<AssetLibrary>();
    addAssetsToDataLibrary(*m_dataLibrary);
    // Listeners are attached before startLoadings, otherwise a completion inside that call would
    // be missed.
    m_dataLibrary->addEventListener(LoaderEvent::PROGRESS, this, [this](const Event&) { onDataProgress(); });
    m_dataLibrary->addEventListener(LoaderEvent::COMPLETE, this, [this](const Event&) { onDataComplete(); });

    screen().addEventListener(StageEvent::RESIZE, this, [this](const Event&) { onResize(); });
    // The direct call below handles a size that is already known and removes this tick again;
    // otherwise the check repeats each frame until the width is above zero.
    FrameTicker::add(&m_stageSizeKey, [this] { waitUntilStageSizeIsKnown(); });
    waitUntilStageSizeIsKnown();

    Console::setUseJS(true);
    if (!AppUtils::isDebugBuild()) {
        Console::setUseTrace(false);
        Console::setUseScreen(false);
    }
    // Started last: a library with nothing to load completes inside this call.
    m_dataLibrary->startLoadings();
}

// Dividing by the weights in use keeps the result between 0 and 1 when a phase is left out. With
// content complete, data half loaded and the rest at 0, the default weights give (100 + 5) / 130,
// about 0.81.
double ApplicationFrame1Abstract::getTotalLoadingPhase() const {
    double sum = _contentLoadingPhase * _contentLoadingWeight + _frame2DataLoadingPhase * _frame2DataLoadingWeight;
    double weights = _contentLoadingWeight + _frame2DataLoadingWeight;
    if (_dataLoadingNeeded) {
        sum += _dataLoadingPhase * _dataLoadingWeight;
        weights += _dataLoadingWeight;
    }
    if (_additionalDataLoadingNeeded) {
        sum += _additionalDataLoadingPhase * _additionalDataLoadingWeight;
        weights += _additionalDataLoadingWeight;
    }
    return weights > 0 ? sum / weights : 0.0;
}

void ApplicationFrame1Abstract::onContentLoadingProgress() {
    // After completion the phase stays at 1, whatever the source reports.
    if (_contentLoaded)
        return;
    const ContentBytes bytes = contentBytes();
    _contentLoadingPhase = bytes.total > 0 ? static_cast<double>(bytes.loaded) / static_cast<double>(bytes.total) : 0.0;
    updateLoadingInterface();
}

void ApplicationFrame1Abstract::onContentLoadingTick() {
    onContentLoadingProgress();
    if (_contentLoadingPhase >= 1) {
        // Counts ticks at which the content is whole, not necessarily consecutive ones; the sixth
        // completes it.
        ++_framesAfterLoaded;
        if (_framesAfterLoaded > 5)
            onContentLoadingComplete();
    }
}

// Can be reached from start(), from the tick or from an outside report; the first call wins and
// the others return at once.
void ApplicationFrame1Abstract::onContentLoadingComplete() {
    if (_contentLoaded)
        return;
    _contentLoadingPhase = 1;
    _contentLoaded = true;
    const int64_t elapsed = Clock::msSinceStart() - _timeStartedLoading;
    // Only bytes beyond the starting figure count: 300000 more bytes in 1500 ms give 200000 bytes
    // per second, or 1600000 bits per second.
    const double loadedBytes = static_cast<double>(contentBytes().loaded - _sizeAfterPreloader);
    // With no measurable time (everything was there at once) the speed is unknown: 0.
    userSpeedBytesPerSecond = elapsed > 0 ? loadedBytes / (static_cast<double>(elapsed) / 1000.0) : 0.0;
    userSpeedBitsPerSecond = userSpeedBytesPerSecond * 8;
    info(QStringLiteral("Content loaded in %1 ms; predicted speed is %2 KB/s (%3 kbit/s)")
             .arg(elapsed)
             .arg(userSpeedBytesPerSecond / 1024, 0, 'f', 2)
             .arg(userSpeedBitsPerSecond / 1024, 0, 'f', 2));
    FrameTicker::remove(&m_contentTickKey);
    updateLoadingInterface();
    checkIfCanInitFrame2();
}

void ApplicationFrame1Abstract::onDataProgress() {
    const int32_t total = m_dataLibrary->bytesTotal();
    // A total of 0 leaves the phase at 0 instead of dividing by zero; onDataComplete sets it to 1
    // in any case.
    _dataLoadingPhase = total > 0 ? static_cast<double>(m_dataLibrary->bytesLoaded()) / total : 0.0;
    updateLoadingInterface();
}

void ApplicationFrame1Abstract::onDataComplete() {
    if (_dataLoaded)
        return;
    _dataLoadingPhase = 1;
    _dataLoaded = true;
    m_dataLibrary->removeEventListeners(this);
    updateLoadingInterface();
    checkIfCanInitFrame2();
}

// Called after each completion, in whatever order they arrive. Starting the additional data may
// finish within the call and re-enter this method, which can already create stage 2; the second
// condition is therefore evaluated afterwards with fresh flags, and _isFrame2Inited stops a second
// creation.
void ApplicationFrame1Abstract::checkIfCanInitFrame2() {
    if (_additionalDataLoadingNeeded && _dataLoaded && !_additionalDataLoading && !_additionalDataLoaded)
        startAdditionalData();
    if (_dataLoaded && _contentLoaded && (_additionalDataLoaded || !_additionalDataLoadingNeeded) && !_isFrame2Inited)
        initFrame2();
}

void ApplicationFrame1Abstract::startAdditionalData() {
    // Set before anything else so that a repeated check cannot start the additional library twice.
    _additionalDataLoading = true;
    m_additionalLibrary = std::make_unique<AssetLibrary>(QString::fromLatin1(LIBRARY_ADDITIONAL_DATA));
    addAdditionalAssetsToDataLibrary(*m_additionalLibrary);
    m_additionalLibrary->addEventListener(LoaderEvent::PROGRESS, this,
                                          [this](const Event&) { onAdditionalDataProgress(); });
    m_additionalLibrary->addEventListener(LoaderEvent::COMPLETE, this,
                                          [this](const Event&) { onAdditionalDataComplete(); });
    m_additionalLibrary->startLoadings();
}

void ApplicationFrame1Abstract::onAdditionalDataProgress() {
    const int32_t total = m_additionalLibrary->bytesTotal();
    _additionalDataLoadingPhase = total > 0 ? static_cast<double>(m_additionalLibrary->bytesLoaded()) / total : 0.0;
    updateLoadingInterface();
}

void ApplicationFrame1Abstract::onAdditionalDataComplete() {
    if (_additionalDataLoaded)
        return;
    _additionalDataLoadingPhase = 1;
    _additionalDataLoading = false;
    _additionalDataLoaded = true;
    m_additionalLibrary->removeEventListeners(this);
    // Merged before the check below, so that stage 2 finds the additional assets through
    // dataLibrary() as soon as it is created.
    for (qsizetype i = 0; i < m_additionalLibrary->numAssets(); ++i)
        m_dataLibrary->addAssetItemInfo(m_additionalLibrary->getAssetItemInfoByIndex(i));
    updateLoadingInterface();
    checkIfCanInitFrame2();
}

void ApplicationFrame1Abstract::initFrame2() {
    // Set before creation, so nested checks cannot enter again. It stays set when the class name
    // yields no object, and creation is not tried a second time.
    _isFrame2Inited = true;
    userLoadingTime = static_cast<double>(Clock::msSinceStart() - _timeStartedLoading) / 1000.0;
    m_frame2 = ApplicationFrame2Abstract::create(_frame2ClassName);
    if (!m_frame2)
        return;
    // The measurements and listeners are in place before init(), which may read the figures or
    // report progress and completion while it runs.
    m_frame2->userSpeedBytesPerSecond = userSpeedBytesPerSecond;
    m_frame2->userSpeedBitsPerSecond = userSpeedBitsPerSecond;
    m_frame2->userLoadingTime = userLoadingTime;
    m_frame2->addEventListener(ApplicationFrame2Event::INIT_PROGRESS, this,
                               [this](const Event&) { onFrame2InitProgress(); });
    m_frame2->addEventListener(ApplicationFrame2Event::INIT_COMPLETE, this,
                               [this](const Event&) { onFrame2InitComplete(); });
    // Index 0 puts stage 2 beneath the loading interface, which stays on top until initialisation
    // completes.
    addChildAt(m_frame2, 0);
    m_frame2->init();
    // Stage 2 did not exist at earlier size changes, so it is given the current size here.
    onResize();
}

void ApplicationFrame1Abstract::onFrame2InitProgress() {
    _frame2DataLoadingPhase = m_frame2->getInitPhase();
    updateLoadingInterface();
}

void ApplicationFrame1Abstract::onFrame2InitComplete() {
    _frame2DataLoaded = true;
    // The final phase is passed on while the loading interface still exists; only then is it
    // removed and stage 2 shown.
    onFrame2InitProgress();
    m_frame2->removeEventListeners(this);
    removeLoadingInterface();
    showFrame2();
}

void ApplicationFrame1Abstract::showFrame2() {
    if (m_frame2)
        m_frame2->show();
}

void ApplicationFrame1Abstract::waitUntilStageSizeIsKnown() {
    if (screen().stageWidth() > 0) {
        FrameTicker::remove(&m_stageSizeKey);
        onResize();
    }
}

// Shared by the resize event, the first known stage size and the creation of stage 2. The loading
// interface is laid out only for a non-empty stage, while stage 2 receives the size as it is.
void ApplicationFrame1Abstract::onResize() {
    const int width = screen().stageWidth();
    const int height = screen().stageHeight();
    if (width > 0 && height > 0)
        resizeLoadingInterface();
    if (m_frame2) {
        m_frame2->setWidth(width);
        m_frame2->setHeight(height);
    }
}

} // namespace tessaru
