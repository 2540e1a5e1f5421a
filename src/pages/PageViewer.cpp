/*
 * Keeps the pages as a list and shows them by one fractional position, where 1.25 is a quarter of
 * the way from page 1 to page 2. moveToPage() tweens that position by name; each change goes
 * through setPosition(), which queues redrawPosition() to spread the pages and tells the overlay
 * layers that what lies behind them has moved. When the slide ends, onMoved() removes the pages
 * that are no longer needed and renumbers the rest. Tips, dialogs and menus live in three layers
 * beside the pages, and their events are dispatched again as the viewer's own.
 */
#include "pages/PageViewer.h"

#include "pages/DialogViewer.h"
#include "pages/MenuViewer.h"
#include "pages/PageFooter.h"
#include "pages/PageServices.h"
#include "pages/TooltipViewer.h"

#include "analytics/AnalyticsUtils.h"
#include "display/DisplayEvents.h"
#include "display/Stage.h"
#include "display/SvgImage.h"
#include "foundation/AppUtils.h"
#include "foundation/Console.h"
#include "foundation/Equations.h"
#include "foundation/MathUtils.h"
#include "foundation/ZTween.h"
#include "platform/ProcessMemory.h"
#include "ui/ImageLibrary.h"
#include "ui/RenderUtils.h"

#include <cmath>

namespace tessaru {

namespace {
// The viewer constructed last, or null; callers of getInstance() have to check.
PageViewer* g_instance = nullptr;

// An outlined warning sign. Dialogs darken their icon by 128 per channel, which turns this light
// orange into a deep rust brown.
constexpr char kWarningSvg[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="18" viewBox="0 0 20 18">
<path d="M10 1.6 L18.6 16.4 H1.4 Z" fill="none" stroke="#ffb048" stroke-width="1.9" stroke-linejoin="round"/>
<path d="M10 6.4 V11.2" stroke="#ffb048" stroke-width="2.1" stroke-linecap="round"/>
<circle cx="10" cy="13.9" r="1.15" fill="#ffb048"/>
</svg>)";

int64_t roundHalfUp(double value) {
    return static_cast<int64_t>(MathUtils::roundHalfUp(value));
}
} // namespace

// Slow at both ends: a quartic in-out curve has covered only about 3% of the way after a quarter
// of the time (0.5 * 0.5^4 = 0.031).
double PageViewer::EQUATION_PAGE_SCROLL(double t) {
    return Equations::quartInOut(t);
}

// The drawing is loaded once, on the first call, and shared; each call returns a node of its own,
// as a node can sit under one parent only.
DisplayObjectPtr PageViewer::ICON_WARNING() {
    static const auto renderer = SvgImage::load(QByteArray(kWarningSvg));
    return std::make_shared<SvgImage>(renderer);
}

PageViewer* PageViewer::getInstance() {
    return g_instance;
}

PageViewer::PageViewer() {
    g_instance = this;
    // The layers are siblings of the page container, not its children, so turning off the pages'
    // pointer input during a slide leaves them usable. Added later, they lie above the pages, with
    // the menu layer on top.
    m_container = addChild(std::make_shared<Sprite>());
    m_pageContainer = m_container->addChild(std::make_shared<Sprite>());
    m_pageContainer->setScrollRect(QRectF(0, 0, _width, _height));
    m_tooltipViewer = m_container->addChild(std::make_shared<TooltipViewer>(this));
    m_dialogViewer = m_container->addChild(std::make_shared<DialogViewer>(this));
    m_menuViewer = m_container->addChild(std::make_shared<MenuViewer>(this));

    relay(*m_tooltipViewer, TooltipViewer::EVENT_CLOSED, EVENT_CLOSED_TOOLTIP);
    relay(*m_tooltipViewer, TooltipViewer::EVENT_CLICKED_BUTTON, EVENT_CLICKED_TOOLTIP_BUTTON);
    relay(*m_tooltipViewer, TooltipViewer::EVENT_CLICKED_FOCUS, EVENT_CLICKED_TOOLTIP_FOCUS);
    relay(*m_dialogViewer, DialogViewer::EVENT_CLOSED, EVENT_CLOSED_DIALOG);
    relay(*m_dialogViewer, DialogViewer::EVENT_CLICKED_BUTTON, EVENT_CLICKED_DIALOG_BUTTON);
    relay(*m_menuViewer, MenuViewer::EVENT_CLOSED, EVENT_CLOSED_MENU);
    relay(*m_menuViewer, MenuViewer::EVENT_CLICKED_BUTTON, EVENT_CLICKED_MENU_BUTTON);

    Stage* stage = Stage::current();
    if (stage == nullptr) {
        warn("No application stage: activation and keys are not handled");
    } else if (!AppUtils::isWebPlayer()) {
        stage->addEventListener(StageEvent::DEACTIVATE, this, [this](const Event&) { onDeactivate(); });
        stage->addEventListener(StageEvent::ACTIVATE, this, [this](const Event&) { onActivate(); });
        // A desktop window has back keys too (Escape, Alt+Left, the mouse's back button).
        if (AppUtils::isAndroid() || AppUtils::isDebugBuild() || AppUtils::isAirPlayer())
            stage->addEventListener(StageEvent::KEY_DOWN, this, [this, stage](const Event&) { onKeyDown(*stage); });
    }
    // Keyboard navigation needs only a stage, so the web player gets it too, unlike the activation
    // and back key listeners above.
    if (stage != nullptr) {
        m_keyboard = std::make_unique<KeyboardNavigator>(*stage);
        // Enter and Space go on from a tip without Tab first.
        m_keyboard->setDefaultControl([this] { return m_tooltipViewer->waitingButton(); });
        // Tab visits a page's own controls before its Back and Next.
        m_keyboard->setLastInOrder(
            [](const DisplayObject& node) { return dynamic_cast<const PageFooter*>(&node) != nullptr; });
    }
    requestRedrawPosition();
}

// The stage's listeners capture `this` and would otherwise be called on a destroyed viewer. The
// instance is cleared only if it is still this one, so a newer viewer made before this one went
// stays registered.
PageViewer::~PageViewer() {
    Stage::removeListenersOfOwner(this);
    if (g_instance == this)
        g_instance = nullptr;
    for (const auto& page : m_pages)
        page->dispose();
}

// The viewer event carries no data of the layer's event; listeners ask the viewer for the value of
// the clicked button.
void PageViewer::relay(EventDispatcher& layer, const char* layerEvent, const char* viewerEvent) {
    const QString type = QString::fromLatin1(viewerEvent);
    layer.addEventListener(QString::fromLatin1(layerEvent), this, [this, type](const Event&) { dispatchEvent(type); });
}

void PageViewer::setWidth(double value) {
    if (value == _width)
        return;
    _width = value;
    redrawWidth();
}

void PageViewer::setHeight(double value) {
    if (value == _height)
        return;
    _height = value;
    redrawHeight();
}

void PageViewer::reserveOverlayBackground() {
    // An overlay's background image, made in the quiet frames before the first one opens.
    if (!m_pages.empty())
        PageViewerOverlay::reserveBackground(_width, _height);
}

void PageViewer::redrawWidth() {
    reserveOverlayBackground();
    m_pageContainer->setScrollRect(QRectF(0, 0, _width, _height));
    for (const auto& page : m_pages)
        page->setWidth(_width);
    m_tooltipViewer->setWidth(_width);
    m_dialogViewer->setWidth(_width);
    m_menuViewer->setWidth(_width);
    requestRedrawPosition();
}

void PageViewer::redrawHeight() {
    reserveOverlayBackground();
    m_pageContainer->setScrollRect(QRectF(0, 0, _width, _height));
    for (const auto& page : m_pages)
        page->setHeight(_height);
    m_tooltipViewer->setHeight(_height);
    m_dialogViewer->setHeight(_height);
    m_menuViewer->setHeight(_height);
    requestRedrawPosition();
}

// Together with setTweenValue() this lets ZTween animate "position" by name; other names go to the
// base class.
double PageViewer::tweenValue(const QString& name) const {
    if (name == QLatin1String("position"))
        return _position;
    return ResizableSprite::tweenValue(name);
}

void PageViewer::setTweenValue(const QString& name, double value) {
    if (name == QLatin1String("position"))
        setPosition(value);
    else
        ResizableSprite::setTweenValue(name, value);
}

void PageViewer::setPosition(double value) {
    if (value == _position)
        return;
    _position = value;
    requestRedrawPosition();
    m_tooltipViewer->updateBackground();
    m_dialogViewer->updateBackground();
    m_menuViewer->updateBackground();
}

void PageViewer::requestRedrawPosition() {
    RenderUtils::addFunction(this, &PageViewer::redrawPosition);
}

void PageViewer::addPage(const std::shared_ptr<AbstractPage>& page) {
    m_pages.push_back(page);
    m_pageContainer->addChild(page);
    page->setWidth(_width);
    page->setHeight(_height);
    ZTween::updateTime();
    // The new page gets its first offset from the next position redraw, after its own layout.
    requestRedrawPosition();
    // The first page is put in place without a slide, so onMoved() does not run for it and its
    // screen view is reported here. Later pages slide in and are reported when they arrive.
    if (m_pages.size() == 1) {
        reserveOverlayBackground();
        setPosition(0);
        trackScreenView();
    } else {
        moveToPage(static_cast<double>(m_pages.size() - 1), false);
    }
}

void PageViewer::goBack() {
    if (m_pages.size() > 1)
        moveToPage(static_cast<double>(m_pages.size() - 2), true);
}

// Records the page the group starts from, which is not itself part of the group: started on page
// 2, it covers page 3 onwards. An end of -1 marks the group as still open.
void PageViewer::startPageGroup(const QString& id) {
    m_currentGroups.push_back({id, MathUtils::toInt32(_position), -1});
}

void PageViewer::endPageGroup(const QString& id) {
    for (auto& group : m_currentGroups) {
        if (group.id == id) {
            group.endPage = MathUtils::toInt32(_position);
            return;
        }
    }
}

void PageViewer::moveToPage(double target, bool isBack) {
    // Set only once the slide has begun, so a request during a slide is dropped, while one that
    // comes before its first step replaces it through the remove() below.
    if (m_isMoving)
        return;
    ZTween::remove(this, "position");
    const double last = m_pages.empty() ? 0.0 : static_cast<double>(m_pages.size() - 1);
    // Rounded and kept within the list: with three pages a target of 5 becomes 2, and with none it
    // becomes 0.
    target = MathUtils::clamp(static_cast<double>(roundHalfUp(target)), 0.0, last);
    mustDeleteChildrenAfterMoving = isBack;
    // The request may have cancelled a slide that had not begun. Its onMoved() will not run, so
    // the taps and the layers' backgrounds are set back here.
    if (target == _position) {
        m_pageContainer->setMouseChildren(true);
        setLayersBackgroundMoving(false);
        return;
    }
    // The pages take no taps from the request until the slide has ended: a second tap would act twice.
    m_pageContainer->setMouseChildren(false);
    setLayersBackgroundMoving(true);
    // The slide moves from the next frame on; the page coming in gets its pixels ready while it
    // is still (almost) out of view, and shows what is ready until then (AbstractPage).
    ZTween::add(this, {{QStringLiteral("position"), target}},
                {.time = TIME_PAGE_SCROLL,
                 .transition = &PageViewer::EQUATION_PAGE_SCROLL,
                 .onStart = [this] { m_isMoving = true; },
                 .onComplete = [this] { onMoved(); }});
}

// `page` must not refer to an element of m_pages, because std::erase moves the elements while it
// still compares them with it.
void PageViewer::removePage(const std::shared_ptr<AbstractPage>& page) {
    page->dispose();
    m_pageContainer->removeChild(page.get());
    std::erase(m_pages, page);
    ProcessMemory::releaseFreeMemory();
}

void PageViewer::setLayersBackgroundMoving(bool moving) {
    m_tooltipViewer->setBackgroundMoving(moving);
    m_dialogViewer->setBackgroundMoving(moving);
    m_menuViewer->setBackgroundMoving(moving);
}

void PageViewer::onMoved() {
    m_isMoving = false;
    setLayersBackgroundMoving(false);
    m_pageContainer->setMouseChildren(true);
    if (mustDeleteChildrenAfterMoving) {
        // After a move back to page 1 in a list of four, pages 3 and 2 go and two remain. Groups
        // that started at the current page or later have lost their pages with them.
        while (static_cast<double>(m_pages.size()) > _position + 1) {
            // A copy, not a reference into the list, which removePage() changes.
            const auto top = m_pages.back();
            removePage(top);
        }
        std::erase_if(m_currentGroups, [this](const PageGroupInfo& g) { return g.startPage >= _position; });
    }

    std::vector<std::shared_ptr<AbstractPage>> removals;
    int shift = 0;
    std::vector<PageGroupInfo> remaining;
    for (const auto& group : m_currentGroups) {
        // A group started on page 2 and ended on page 4 holds pages 3 and 4. Arriving at page 5
        // leaves it, so both are removed; an open group, or one still being shown, is kept.
        const bool outside = _position <= group.startPage || _position >= group.endPage + 1;
        if (group.endPage <= -1 || !outside) {
            remaining.push_back(group);
            continue;
        }
        for (int32_t i = group.startPage + 1; i <= group.endPage; ++i) {
            // A move back may already have removed pages that the group still counts.
            if (i < 0 || i >= static_cast<int32_t>(m_pages.size()))
                continue;
            const auto& page = m_pages[static_cast<std::size_t>(i)];
            // Groups can overlap; a page counted twice would make the shift too large.
            if (std::find(removals.begin(), removals.end(), page) != removals.end())
                continue;
            removals.push_back(page);
            if (i < _position)
                ++shift;
        }
    }
    m_currentGroups = std::move(remaining);

    for (const auto& page : removals) {
        // Looked up afresh each time, since the removals before it have moved the later pages
        // down.
        const auto it = std::find(m_pages.begin(), m_pages.end(), page);
        const auto index = static_cast<int32_t>(it - m_pages.begin());
        for (auto& group : m_currentGroups)
            if (group.startPage >= index)
                --group.startPage;
        removePage(page);
    }
    const bool removed = mustDeleteChildrenAfterMoving || !removals.empty();
    // These pointers would keep the removed pages alive, and with them the pictures they use,
    // during the release below.
    removals.clear();
    // Pictures made for the pages that went (the wizard's method pictures) need not stay.
    if (removed)
        ImageLibrary::releaseUnused();

    // Keeps the same page in view under its new number: with pages 3 and 4 gone, page 5 is now
    // page 3. This has to precede the tracking, which reads the position.
    setPosition(_position - shift);
    trackScreenView();
}

void PageViewer::trackScreenView() {
    // A position that is not a number would pass through the clamp and give no valid index.
    if (m_pages.empty() || std::isnan(_position))
        return;
    const auto index =
        static_cast<std::size_t>(MathUtils::clamp(std::floor(_position), 0.0, static_cast<double>(m_pages.size() - 1)));
    AnalyticsUtils::trackScreenView(m_pages[index]->className());
}

void PageViewer::redrawPosition() {
    if (m_pages.empty() || std::isnan(_position))
        return;
    const double last = static_cast<double>(m_pages.size() - 1);
    // Written directly, not through setPosition(), which would queue another redraw from within
    // this one.
    _position = MathUtils::clamp(_position, 0.0, last);
    const double f = std::floor(_position);
    const double c = std::ceil(_position);
    // At position 1.25 of four pages, page 0 gets -1 and page 3 gets 1, while below page 1 gets
    // -0.25 and page 2 gets 0.75. Negative states are pages already passed, positive ones those
    // still to come.
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        const auto index = static_cast<double>(i);
        if (index != f && index != c)
            m_pages[i]->setExitState(index < f ? -1.0 : 1.0);
    }
    if (f != c) {
        m_pages[static_cast<std::size_t>(f)]->setExitState(-(_position - f));
        m_pages[static_cast<std::size_t>(c)]->setExitState(c - _position);
    } else {
        m_pages[static_cast<std::size_t>(f)]->setExitState(0.0);
    }
}

void PageViewer::onDeactivate() {
    info("Application deactivated");
    if (m_pages.empty())
        return;
    // During a slide the nearest page is meant: page 1 at 1.4, page 2 at 1.5.
    const auto index = static_cast<std::size_t>(
        MathUtils::clamp(static_cast<double>(roundHalfUp(_position)), 0.0, static_cast<double>(m_pages.size() - 1)));
    m_pages[index]->pause();
}

void PageViewer::onActivate() {
    info("Application activated");
    if (m_pages.empty())
        return;
    const auto index = static_cast<std::size_t>(
        MathUtils::clamp(static_cast<double>(roundHalfUp(_position)), 0.0, static_cast<double>(m_pages.size() - 1)));
    m_pages[index]->resume();
}

void PageViewer::onKeyDown(Stage& stage) {
    log("Key pressed:", stage.keyCode());
    if (stage.keyCode() != KeyCode::BACK)
        return;
    // The first layer that takes the key ends the search, so one press closes at most one thing,
    // and the pages go back only when no layer wanted it.
    if (m_tooltipViewer->tryToGoBack() || m_dialogViewer->tryToGoBack() || m_menuViewer->tryToGoBack()) {
        stage.preventDefault();
        return;
    }
    // On the last remaining page the default is not prevented, which leaves the key to the
    // platform. With more pages the key is used up even if moveToPage() drops the request during a
    // slide.
    if (m_pages.size() > 1) {
        goBack();
        stage.preventDefault();
    }
}

void PageViewer::showTooltip(const QString& message, const QString& buttonCaption, bool autoClose,
                             const DisplayObjectPtr& focusedElement, const QString& position) {
    m_tooltipViewer->showTooltip(message, buttonCaption, autoClose, focusedElement, position);
}

void PageViewer::showDialog(const QString& title, const QString& message, const QStringList& buttonCaptions,
                            const QVariantList& buttonValues, const SymbolClass& icon, bool autoClose) {
    m_dialogViewer->showDialog(title, message, buttonCaptions, buttonValues, icon, autoClose);
}

void PageViewer::showMenu(const QStringList& buttonCaptions, const QVariantList& buttonValues, bool autoClose) {
    m_menuViewer->showMenu(buttonCaptions, buttonValues, autoClose);
}

// Meant to be read on EVENT_CLICKED_DIALOG_BUTTON, as the relayed event does not say which button
// it was.
QVariant PageViewer::getClickedDialogButtonValue() const {
    return m_dialogViewer->getClickedButtonValue();
}

QVariant PageViewer::getClickedMenuButtonValue() const {
    return m_menuViewer->getClickedButtonValue();
}

} // namespace tessaru
