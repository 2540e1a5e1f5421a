/*
 * Turns the loaded data into a running application. init() publishes the safe areas, reads the
 * launch data, and builds either Main or an error view, then reports completion in both cases so
 * that stage 1 can finish. From then on, size changes go through redrawMain(), which fits
 * whichever of the two views exists to the screen.
 */
#include "ApplicationFrame2.h"

#include "ApplicationConstants.h"
#include "ApplicationFrame2Event.h"
#include "LaunchData.h"
#include "Main.h"
#include "StartupErrorView.h"

#include "analytics/AnalyticsKeys.h"
#include "analytics/AnalyticsUtils.h"
#include "foundation/AppUtils.h"
#include "foundation/AssetLibrary.h"
#include "foundation/Console.h"
#include "foundation/ZTween.h"
#include "pages/PageServices.h"

namespace tessaru {

ApplicationFrame2::ApplicationFrame2() = default;

ApplicationFrame2::~ApplicationFrame2() {
    // Stops the fade before its target is destroyed.
    ZTween::remove(this);
    // Main's pages may still need the shared state while they are disposed: Main goes first.
    removeChildren();
    m_main.reset();
}

void ApplicationFrame2::init() {
    info("Initializing");
    Console::setUseJS(false);
    ApplicationConstants::PADDING_TOP = AppUtils::getSafeAreaTop();
    ApplicationConstants::PADDING_BOTTOM = AppUtils::getSafeAreaBottom();
    PageServices::setPaddings(AppUtils::getSafeAreaTop(), AppUtils::getSafeAreaBottom());
    log("iOS Version:", AppUtils::getIOSVersion());
    log("App version:", QString(ApplicationConstants::META_APP_VERSION));

    LaunchData data = LaunchData::read(AssetLibrary::getLibrary());
    if (data.isUsable()) {
        // Analytics are set up before Main is created and initialised.
        AnalyticsUtils::setVerbose(AppUtils::isDebugBuild());
        AnalyticsUtils::setSimulated(false);
        AnalyticsUtils::init(ApplicationConstants::META_APP_VERSION, AnalyticsKeys::fromBuild());
        m_main = addChild(std::make_shared<Main>(std::move(data.script)));
        m_main->init();
    } else {
        for (const auto& problem : data.problems)
            error("Cannot start: the data file", problem.file, "cannot be used:", problem.reason);
        m_errorView = addChild(std::make_shared<StartupErrorView>(data.problems));
    }

    requestRedraw();
    // Must be set before redrawMain(), which does nothing until then; the phase must be set before
    // the events, whose listener reads it.
    inited = true;
    _initPhase = 1;
    redrawMain();
    dispatchEvent(ApplicationFrame2Event::INIT_PROGRESS);
    dispatchEvent(ApplicationFrame2Event::INIT_COMPLETE);
}

void ApplicationFrame2::show() {
    setVisible(true);
    // Drops a fade still running on alpha, so two tweens do not drive the same property.
    ZTween::remove(this, QStringLiteral("alpha"));
    ZTween::add(this, {{QStringLiteral("alpha"), 1.0}}, {.time = TIME_SHOW});
}

void ApplicationFrame2::redrawWidth() {
    redrawMain();
}

void ApplicationFrame2::redrawHeight() {
    redrawMain();
}

void ApplicationFrame2::redrawMain() {
    DisplayObject* content = m_main ? static_cast<DisplayObject*>(m_main.get()) : m_errorView.get();
    if (!inited || !content)
        return;
    if (_height > _width) {
        content->setRotation(0);
        content->setPosition(0, 0);
        content->setWidth(_width);
        content->setHeight(_height);
    } else {
        content->setRotation(90);
        // Turning clockwise about the top-left corner swings the content to the left of its
        // origin, so the origin moves to the right edge. A 1920 × 1080 screen gives content 1080
        // wide and 1920 high, placed at x = 1920.
        content->setPosition(_width, 0);
        content->setWidth(_height);
        content->setHeight(_width);
    }
}

} // namespace tessaru
