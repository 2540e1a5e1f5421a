#include "Main.h"

#include "ApplicationConstants.h"

#include "display/DisplayEvents.h"
#include "display/Renderer.h"
#include "display/Stage.h"
#include "foundation/AppUtils.h"
#include "foundation/Console.h"
#include "foundation/Equations.h"
#include "foundation/StringList.h"
#include "foundation/StringUtils.h"
#include "foundation/ZTween.h"
#include "game/FinishPage.h"
#include "game/GamePage.h"
#include "model/GameState.h"
#include "model/LearningProfile.h"
#include "model/LocalStore.h"
#include "model/ProfileManager.h"
#include "model/ScriptInformation.h"
#include "pages/AbstractInfoPage.h"
#include "pages/PageServices.h"
#include "pages/PageViewer.h"
#include "pages/ScreenPreparation.h"
#include "pages/StretchedImages.h"
#include "platform/DataDirectory.h"
#include "screens/AboutPage.h"
#include "screens/MainPage.h"
#include "screens/ProfileSelectorPage.h"
#include "screens/SettingsPage.h"
#include "ui/Box.h"
#include "ui/FontLibrary.h"
#include "ui/ImageLibrary.h"
#include "ui/RenderUtils.h"
#include "ui/RichTextSprite.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cmath>

namespace tessaru {

namespace {

Main* g_instance = nullptr;

} // namespace

Main::Main(std::shared_ptr<const ScriptInformation> script) {
    setInstance(this);
    PageServices::setBitmapPoll(&m_bitmapPoll);
    m_background = addChild(std::make_shared<Box>(_width, _height, 0x000000));

    m_pageViewer = addChild(std::make_shared<PageViewer>());

    GameState::script = std::move(script);
    GameState::profileManager = std::make_shared<ProfileManager>();
    GameState::profileManager->setSaveFailureHandler([this] { onSaveFailed(); });
    GameState::profileManager->setChangedOutsideHandler(
        [this](const QString& keptAs, int added) { onStoreChangedOutside(keptAs, added); });

    m_cover = addChild(std::make_shared<Box>(_width, _height, 0x000000));
    m_cover->setMouseEnabled(false);
    // Until the menu shows, the stage's own black shows alone: the black boxes would only be
    // painted over it (a whole screen) in the frame that makes Main.
    m_background->setVisible(false);
    m_cover->setVisible(false);

    logDevice();

    if constexpr (ApplicationConstants::DEBUG_INTERFACE_CREATE_FAKE_BACK_BUTTON) {
        m_testBack = addChild(std::make_shared<Box>(FAKE_BACK_WIDTH, FAKE_BACK_HEIGHT, 0xB03A2E));
        m_testBack->addEventListener(MouseEvent::CLICK, this, [this](const Event&) { m_pageViewer->goBack(); });
    }
    Navigation::set(this);
}

Main::~Main() {
    m_pageViewer->removeEventListeners(this);
    if (&Navigation::get() == this)
        Navigation::set(nullptr);
    ZTween::remove(m_cover.get());
    RenderUtils::cancelLater(&m_launchKey);
    RenderUtils::cancelLater(&m_prepareKey);
    if (m_rehearsal)
        m_rehearsal->dispose();
    // The workers of the screens made ahead use Qt: they end before the application does.
    ScreenPreparation::finishPending();
    if (m_screen)
        m_screen->removeEventListener(StageEvent::DEACTIVATE, this);
    if (GameState::profileManager) {
        GameState::profileManager->setSaveFailureHandler({});
        GameState::profileManager->setChangedOutsideHandler({});
    }
    // Pages give their bitmaps back to the pool and may save the current profile when they are
    // disposed: the viewer goes first, while both are still there.
    removeChildren();
    m_pageViewer.reset();
    if (GameState::profileManager)
        GameState::profileManager->waitForPendingWrites();
    GameState::currentProfile.reset();
    GameState::profileManager.reset();
    GameState::script.reset();
    if (&PageServices::bitmapPoll() == &m_bitmapPoll)
        PageServices::setBitmapPoll(nullptr);
    if (g_instance == this)
        g_instance = nullptr;
}

Main* Main::getInstance() {
    return g_instance;
}

void Main::setInstance(Main* main) {
    g_instance = main;
}

void Main::logDevice() const {
    const DeviceInfo& device = AppUtils::getDeviceInfo();
    const Stage* screen = static_cast<Stage*>(AppUtils::getStage());
    const int drawingWidth = screen ? screen->stageWidth() : 0;
    const int drawingHeight = screen ? screen->stageHeight() : 0;
    info("Screen DPI is", device.dpi);
    info(QStringLiteral("Resolution is %1/%2 x %3/%4")
             .arg(device.screenWidth)
             .arg(drawingWidth)
             .arg(device.screenHeight)
             .arg(drawingHeight));
    info("Using a size scale of", AppUtils::getScreenDensityScale());
    info("PlayerType is", runtimeKindName(device.runtime));
    info("Manufacturer is", device.manufacturer);
    info("OS is", device.operatingSystemText);
}

void Main::init() {
    redrawWidth();
    redrawHeight();
    // A program in the background may be ended without notice: what was saved must be on disk.
    // The viewer, listening since before, has paused the page (which saves) by then.
    m_screen = static_cast<Stage*>(AppUtils::getStage());
    if (m_screen) {
        m_screen->addEventListener(StageEvent::DEACTIVATE, this, [](const Event&) {
            if (GameState::profileManager)
                GameState::profileManager->waitForPendingWrites();
        });
    }
    // The menu is made hidden, a step a frame (continueLaunch), while the screen stays black; once
    // it is ready it shows under the opaque cover, which fades.
    m_pageViewer->setKeepsLayersWhenHidden(true);
    m_pageViewer->setVisible(false);
    // Empty until then: nothing is laid out or made ahead at a size the screen does not have.
    m_pageViewer->setWidth(0);
    m_pageViewer->setHeight(0);
    // Main takes the screen's size (upright) once stage 2 lays it out; the wood for that size
    // starts on its worker now, a frame before the launch's first step.
    if (m_screen) {
        const int sw = m_screen->stageWidth();
        const int sh = m_screen->stageHeight();
        StretchedImages::prepare(QString::fromLatin1(ImageLibrary::BACKGROUND_WOOD), std::min(sw, sh), std::max(sw, sh),
                                 true);
    }
    RenderUtils::addFunctionLater(&m_launchKey, this, &Main::continueLaunch, 1);
    const auto& store = GameState::profileManager;
    if (store && store->isOpenElsewhere()) {
        // Nothing here is saved, and nothing else is told: the game closes once this is read.
        warn("Another game has the data folder open; this one closes.");
        m_saveFailureTold = true;
        m_startupNotices.emplace_back([this] {
            showNotice(QStringLiteral("generic/already-open/"));
            m_pageViewer->addEventListener(QString::fromLatin1(PageViewer::EVENT_CLOSED_DIALOG), this,
                                           [](const Event&) {
                                               if (quitApplication)
                                                   quitApplication();
                                               else
                                                   QCoreApplication::quit();
                                           });
        });
        return;
    }
    if (store && store->savedProgressUnreadable()) {
        const QString message = store->store().restoredPreviousGeneration() ? QStringLiteral("message-restored")
                                                                            : QStringLiteral("message-empty");
        m_startupNotices.emplace_back(
            [this, message] { showNotice(QStringLiteral("generic/store-recovery/"), message); });
    }
    // The folder in use, however it was chosen: the learner hears now, not at the first lost save.
    if (const QString reason = DataDirectory::checkWritable(LocalStore::dataDirectory()); !reason.isEmpty()) {
        warn("Progress cannot be saved:", reason);
        m_saveFailureTold = true;
        m_startupNotices.emplace_back([this, reason] {
            showNotice(QStringLiteral("generic/data-dir-unwritable/"), QStringLiteral("message"), reason);
        });
    }
}

void Main::continueLaunch() {
    const auto nextFrame = [this] { RenderUtils::addFunctionLater(&m_launchKey, this, &Main::continueLaunch, 1); };
    switch (m_launchStep) {
    case LaunchStep::Background: {
        // The menu is made a frame after Main and laid out at the screen's size in this frame's
        // notification; it is rasterized from the next frame on, while its wood (started on a
        // worker in stage 1) may still be painting.
        const int w = static_cast<int>(std::ceil(_width));
        const int h = static_cast<int>(std::ceil(_height));
        StretchedImages::prepare(QString::fromLatin1(ImageLibrary::BACKGROUND_WOOD), w, h, true);
        showMainPage();
        m_launchStep = LaunchStep::PreparingMenu;
        m_pageViewer->setWidth(_width);
        m_pageViewer->setHeight(_height);
        nextFrame();
        return;
    }
    case LaunchStep::PreparingMenu:
        break;
    case LaunchStep::Done:
        return;
    }
    QElapsedTimer frame;
    frame.start();
    if (!Renderer::prepareSubtreeWithin(*m_pageViewer, m_pageViewer->concatenatedTransform(), frame,
                                        LAUNCH_PREPARATION_BUDGET_NS)) {
        nextFrame();
        return;
    }
    const auto menu =
        m_pageViewer->pages().empty() ? nullptr : std::dynamic_pointer_cast<MainPage>(m_pageViewer->pages().front());
    if (menu && !menu->hasBackground()) {
        // A frame spent waiting for the wood makes the information pages' bars, then warms a font.
        if (++m_launchFrames < MAX_LAUNCH_WAIT_FRAMES) {
            if (!m_barsPrepared)
                prepareInfoPageBars();
            else
                warmOneFont();
            nextFrame();
            return;
        }
        menu->waitForBackground();
    }
    m_launchStep = LaunchStep::Done;
    m_background->setVisible(true);
    m_cover->setVisible(true);
    m_pageViewer->setVisible(true);
    m_pageViewer->setKeepsLayersWhenHidden(false);
    ZTween::updateTime();
    ZTween::add(m_cover.get(), {{QStringLiteral("alpha"), 0.0}},
                {.time = TIME_COVER_FADE, .transition = Equations::quintOut, .onComplete = [cover = m_cover.get()] {
                     cover->setVisible(false);
                 }});
    // The information pages' bars in the fade's first frame, unless a frame that waited for the
    // wood made them; then the rest of what the next screens show (their textures and the pieces'
    // faces, on workers): before the fade, they would delay the first painted menu.
    RenderUtils::addFunctionLater(&m_prepareKey, this, &Main::prepareScreens, 1);
    showNextStartupNotice();
}

void Main::prepareInfoPageBars() {
    // The costly part of what the next screens need on this thread, and their paper (on a worker).
    if (m_barsPrepared)
        return;
    AbstractInfoPage::prepareAhead(_width, _height);
    m_barsPrepared = true;
}

void Main::showNextStartupNotice() {
    m_pageViewer->removeEventListener(QString::fromLatin1(PageViewer::EVENT_CLOSED_DIALOG), this);
    if (m_startupNotices.empty())
        return;
    const std::function<void()> show = std::move(m_startupNotices.front());
    m_startupNotices.pop_front();
    show();
    if (!m_startupNotices.empty()) {
        m_pageViewer->addEventListener(QString::fromLatin1(PageViewer::EVENT_CLOSED_DIALOG), this,
                                       [this](const Event&) { showNextStartupNotice(); });
    }
}

void Main::showMainPage() {
    m_pageViewer->addPage(AbstractPage::make<MainPage>());
}

void Main::startGame(const QString& profileId) {
    if (profileId.isEmpty()) {
        const int32_t count = GameState::profileManager ? GameState::profileManager->numProfiles() : 0;
        if (count == 0) {
            error("No profiles to open!!!!");
        } else if (count == 1) {
            startGame(GameState::profileManager->getProfileAt(0)->id);
        } else {
            startProfileSelector();
        }
        return;
    }
    if (auto profile = profileToPlay(profileId))
        openGame(std::move(profile));
}

std::shared_ptr<LearningProfile> Main::profileToPlay(const QString& profileId) {
    auto profile =
        GameState::profileManager && !profileId.isEmpty() ? GameState::profileManager->getProfile(profileId) : nullptr;
    if (!profile) {
        error("No stored profile has the id", profileId, "- staying here");
        return nullptr;
    }
    if (profile->getEligibleCharacters().empty()) {
        warn("Profile", profileId, "has no character to play");
        showNotice(QStringLiteral("generic/nothing-to-play/"));
        return nullptr;
    }
    return profile;
}

void Main::openGame(std::shared_ptr<LearningProfile> profile) {
    // Marked here, stored with the profile's next save.
    profile->hasPlayed = true;
    GameState::currentProfile = std::move(profile);
    m_pageViewer->startPageGroup(ApplicationConstants::PAGE_GROUP_GAME_PLAY);
    m_pageViewer->addPage(AbstractPage::make<GamePage>());
}

void Main::finishGame() {
    m_pageViewer->endPageGroup(ApplicationConstants::PAGE_GROUP_GAME_PLAY);
    m_pageViewer->startPageGroup(ApplicationConstants::PAGE_GROUP_GAME_FINISH);
    m_pageViewer->addPage(AbstractPage::make<FinishPage>());
}

void Main::startGameAgain() {
    auto profile = profileToPlay(GameState::currentProfile ? GameState::currentProfile->id : QString());
    if (!profile)
        return;
    m_pageViewer->endPageGroup(ApplicationConstants::PAGE_GROUP_GAME_FINISH);
    openGame(std::move(profile));
}

void Main::startProfileSelector() {
    m_pageViewer->startPageGroup(ApplicationConstants::PAGE_GROUP_GAME_PROFILE_SELECTOR);
    m_pageViewer->addPage(AbstractPage::make<ProfileSelectorPage>());
}

void Main::finishProfileSelector() {
    auto profile = profileToPlay(GameState::currentProfile ? GameState::currentProfile->id : QString());
    if (!profile)
        return;
    m_pageViewer->endPageGroup(ApplicationConstants::PAGE_GROUP_GAME_PROFILE_SELECTOR);
    openGame(std::move(profile));
}

void Main::showSettings() {
    m_pageViewer->addPage(AbstractPage::make<SettingsPage>());
}

void Main::onSaveFailed() {
    if (m_saveFailureTold)
        return;
    m_saveFailureTold = true;
    showNotice(QStringLiteral("generic/save-failed/"));
}

void Main::onStoreChangedOutside(const QString& keptAs, int profilesAdded) {
    showNotice(QStringLiteral("generic/store-changed/"),
               profilesAdded > 0 ? QStringLiteral("message-added") : QStringLiteral("message"),
               QFileInfo(keptAs).fileName());
}

void Main::showNotice(const QString& path, const QString& messageKey, const QString& reason) {
    const StringList& strings = StringList::getList();
    // The reason names a folder: shown as it is, never read as markup.
    const QString message = StringUtils::fillPlaceholders(strings.getString(path + messageKey),
                                                          {{u"[[reason]]", RichTextSprite::escape(reason)}});
    m_pageViewer->showDialog(strings.getString(path + QStringLiteral("title")), message,
                             {strings.getString(path + QStringLiteral("button"))}, {0}, PageViewer::ICON_WARNING, true);
}

void Main::prepareScreens() {
    if (!m_barsPrepared) {
        prepareInfoPageBars();
        RenderUtils::addFunctionLater(&m_prepareKey, this, &Main::prepareScreens, 1);
        return;
    }
    ScreenPreparation::prepareAhead(_width, _height);
    RenderUtils::addFunctionLater(&m_prepareKey, this, &Main::warmNextFont, 1);
}

bool Main::warmOneFont() {
    const QStringList names = FontLibrary::names();
    if (m_fontsWarmed >= names.size())
        return false;
    FontLibrary::warmUp(names[m_fontsWarmed++]);
    return true;
}

void Main::warmNextFont() {
    // One font a frame while the cover fades (those the launch's waits left): the first page to
    // use one then finds it ready.
    if (warmOneFont())
        RenderUtils::addFunctionLater(&m_prepareKey, this, &Main::warmNextFont, 1);
    else
        RenderUtils::addFunctionLater(&m_prepareKey, this, &Main::rehearseInfoPage, 1);
}

void Main::rehearseInfoPage() {
    // The first information page shown pays for the font engines at its text sizes, its icons and
    // their first rasterizations: a page made off the screen while the cover fades, laid out, then
    // rasterized a part a frame and let go, leaves them ready.
    if (!m_rehearsal) {
        // Its backgrounds are painted on idle workers: a page laid out before they are done would
        // wait for them in this frame.
        if (!AbstractInfoPage::isPreparedAhead(_width, _height) && m_rehearsalWaits++ < MAX_LAUNCH_WAIT_FRAMES) {
            RenderUtils::addFunctionLater(&m_prepareKey, this, &Main::rehearseInfoPage, 1);
            return;
        }
        m_rehearsal = AbstractPage::make<AboutPage>();
        m_rehearsal->setWidth(_width);
        m_rehearsal->setHeight(_height);
        RenderUtils::addFunctionLater(&m_prepareKey, this, &Main::rehearseInfoPage, 1);
        return;
    }
    QElapsedTimer frame;
    frame.start();
    if (!Renderer::prepareSubtreeWithin(*m_rehearsal, QTransform(), frame, REHEARSAL_BUDGET_NS)) {
        RenderUtils::addFunctionLater(&m_prepareKey, this, &Main::rehearseInfoPage, 1);
        return;
    }
    m_rehearsal->dispose();
    m_rehearsal.reset();
}

void Main::redrawWidth() {
    m_background->setWidth(_width);
    if (viewerHasSize())
        m_pageViewer->setWidth(_width);
    m_cover->setWidth(_width);
    if (m_testBack)
        m_testBack->setX(0);
}

void Main::redrawHeight() {
    m_background->setHeight(_height);
    if (viewerHasSize())
        m_pageViewer->setHeight(_height);
    m_cover->setHeight(_height);
    if (m_testBack)
        m_testBack->setY(_height - FAKE_BACK_HEIGHT);
}

} // namespace tessaru
