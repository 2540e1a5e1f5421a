#include "pages/PageViewerOverlay.h"

#include "pages/BackdropBlur.h"
#include "pages/PageServices.h"

#include "display/BitmapData.h"
#include "display/Renderer.h"
#include "foundation/AppUtils.h"
#include "foundation/ZTween.h"
#include "platform/ProcessMemory.h"
#include "ui/BitmapPoll.h"
#include "ui/RenderUtils.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>

namespace tessaru {

PageViewerOverlay::PageViewerOverlay(const DisplayObject* backgroundContainer)
    : m_backgroundContainer(backgroundContainer) {
    m_coverContainer = addChild(std::make_shared<Sprite>());
    m_cover = m_coverContainer->addChild(std::make_shared<Box>(_width, _height, 0x000000));
    m_cover->setAlpha(COVER_ALPHA);
    m_underElementContainer = addChild(std::make_shared<Sprite>());
    m_elementContainer = addChild(std::make_shared<Sprite>());
    setVisible(false);
}

// Bitmaps borrowed from the pool are not returned here: the pool may already be gone.
PageViewerOverlay::~PageViewerOverlay() {
    RenderUtils::cancelLater(this);
    RenderUtils::cancelLater(&m_crossFadePending);
    RenderUtils::cancelLater(&m_isHiding);
    RenderUtils::cancelLater(&m_resizeRedrawKey);
    for (const auto& element : m_elements)
        ZTween::remove(element.get());
}

void PageViewerOverlay::setVisibility(double value) {
    if (value == _visibility)
        return;
    _visibility = value;
    RenderUtils::addFunction(this, &PageViewerOverlay::redrawVisibility);
}

double PageViewerOverlay::tweenValue(const QString& name) const {
    if (name == QLatin1String("visibility"))
        return _visibility;
    return ResizableSprite::tweenValue(name);
}

void PageViewerOverlay::setTweenValue(const QString& name, double value) {
    if (name == QLatin1String("visibility"))
        setVisibility(value);
    else
        ResizableSprite::setTweenValue(name, value);
}

void PageViewerOverlay::redrawWidth() {
    redrawAfterResize();
}

void PageViewerOverlay::redrawHeight() {
    redrawAfterResize();
}

void PageViewerOverlay::redrawAfterResize() {
    // After the pages below have laid themselves out at the new size, so that the elements anchor
    // at their targets' new places and the background shows the new layout: in this render pass
    // (pages queue their layout first) and, for layout that the pass itself queues, in the next.
    RenderUtils::addFunction(this, &PageViewerOverlay::redrawVisibility);
    RenderUtils::addFunctionLater(&m_resizeRedrawKey, this, &PageViewerOverlay::redrawVisibility, 2);
}

void PageViewerOverlay::updateBackground() {
    redrawVisibility();
}

bool PageViewerOverlay::tryToGoBack() {
    if (!m_isVisible)
        return false;
    cancel();
    return true;
}

void PageViewerOverlay::redrawVisibility() {
    if (_visibility == 0.0) {
        setVisible(false);
        discardBackgroundBitmap();
        return;
    }
    setVisible(true);
    m_cover->setWidth(_width);
    m_cover->setHeight(_height);
    redrawBackgroundBitmap();
    // The layer's opacity is applied to its parts rather than to the layer node, so that the
    // elements can be composited as one group while they are translucent.
    m_coverContainer->setAlpha(_visibility);
    m_underElementContainer->setAlpha(_visibility);
    m_elementContainer->setAlpha(_visibility);
    m_elementContainer->setCompositeAsGroup(_visibility < 1.0);
    const auto elements = m_elements;
    for (const auto& element : elements)
        redrawElement(*element);
}

double PageViewerOverlay::backgroundBlur() {
    return std::round(4.0 * AppUtils::getScreenDensityScale());
}

void PageViewerOverlay::reserveBackground(double width, double height) {
    OverlayBackdrop::reserve(QSize(static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height))),
                             backgroundBlur());
}

bool PageViewerOverlay::drawBackgroundWithin(const QElapsedTimer& frame) {
    // The layer must not see itself in the image (hidden for the drawing, keeping its elements'
    // rasterizations); the other layers are part of the background.
    const bool wasVisible = visible();
    const bool keeps = keepsLayersWhenHidden();
    setKeepsLayersWhenHidden(true);
    setVisible(false);
    const QTransform toLayer = m_backgroundContainer->concatenatedTransform() * concatenatedTransform().inverted();
    const bool done = m_pendingBackground.drawWithin(*m_backgroundContainer, toLayer, frame, PREPARATION_BUDGET_NS);
    setVisible(wasVisible);
    setKeepsLayersWhenHidden(keeps);
    return done;
}

void PageViewerOverlay::redrawBackgroundBitmap() {
    const int w = static_cast<int>(std::ceil(_width));
    const int h = static_cast<int>(std::ceil(_height));
    if (m_backgroundBitmap) {
        const auto& data = m_backgroundBitmap->bitmapData();
        if (!data || data->width() != w || data->height() != h)
            discardBackgroundBitmap();
    }
    // An image being made for another size is made again for this one.
    if (m_pendingBackground.step() != OverlayBackdrop::Step::Idle && m_pendingBackground.size() != QSize(w, h))
        m_pendingBackground.cancel();
    // A missing image is made by the opening steps, a frame at a time (a layer that is closing
    // fades out over its tint).
    if (!m_backgroundBitmap && !m_showPending && !m_isHiding && w > 0 && h > 0 && m_backgroundContainer) {
        m_showPending = true;
        RenderUtils::addFunctionLater(this, this, &PageViewerOverlay::continueOpening, 1);
    }
}

void PageViewerOverlay::setBackgroundMoving(bool moving) {
    m_backgroundMoving = moving;
}

void PageViewerOverlay::setBackgroundBitmap(std::shared_ptr<BitmapData> data) {
    discardBackgroundBitmap();
    m_backgroundBitmap = m_coverContainer->addChildAt(std::make_shared<Bitmap>(std::move(data), false), 0);
    // The image holds the cover's tint (one opaque image to draw); the cover stays as the hit area.
    m_cover->setAlpha(0.0);
}

void PageViewerOverlay::discardBackgroundBitmap() {
    if (!m_backgroundBitmap)
        return;
    if (auto data = m_backgroundBitmap->bitmapData()) {
        m_backgroundBitmap->setBitmapData(nullptr);
        PageServices::bitmapPoll().returnBitmap(data);
    }
    m_backgroundBitmap->removeFromParent();
    m_backgroundBitmap.reset();
    m_cover->setAlpha(COVER_ALPHA);
}

void PageViewerOverlay::show() {
    m_isVisible = true;
    m_isHiding = false;
    RenderUtils::cancelLater(&m_isHiding);
    ZTween::remove(this, "visibility");
    if (!m_backgroundBitmap && !m_showPending) {
        // A closed layer fades in at once over its plain tint. Its elements join it once they are
        // rasterized (within a frame or two) and the blurred still image replaces the tint in place
        // once it is made: a frame for each step, so that no frame does the costly parts together.
        m_showPending = true;
        m_elementContainer->setVisible(false);
        m_elementContainer->setCompositeAsGroup(true);
        RenderUtils::addFunction(this, &PageViewerOverlay::continueOpening);
    }
    startShowing();
}

void PageViewerOverlay::continueOpening() {
    if (!m_showPending)
        return;
    QElapsedTimer frame;
    frame.start();
    // The background is taken one frame after it has stopped moving: by then the pages of a slide
    // have settled.
    const bool backgroundRests = !m_backgroundMoving && !m_backgroundMovedLastStep;
    m_backgroundMovedLastStep = m_backgroundMoving;
    bool noImage = false;
    using Step = OverlayBackdrop::Step;
    if (!m_elementContainer->visible()) {
        if (prepareFade(frame, *m_elementContainer, {m_elementContainer.get()}))
            m_elementContainer->setVisible(true);
    } else if (m_pendingBackground.step() == Step::Drawing) {
        drawBackgroundWithin(frame);
    } else if (m_pendingBackground.step() == Step::Blurring) {
        m_pendingBackground.blurAndTint();
    } else if (m_pendingBackground.step() == Step::Enlarging) {
        setBackgroundBitmap(m_pendingBackground.enlarge());
    } else if (!m_backgroundBitmap && backgroundRests) {
        // The pages drawn (from this frame on), blurred small in the next frame, enlarged in the one after.
        const QSize size(static_cast<int>(std::ceil(_width)), static_cast<int>(std::ceil(_height)));
        noImage = size.isEmpty() || !m_backgroundContainer;
        if (!noImage) {
            m_pendingBackground.start(size, backgroundBlur(), static_cast<uint32_t>(m_cover->color()), COVER_ALPHA);
            drawBackgroundWithin(frame);
        }
    }
    if (m_elementContainer->visible() && (m_backgroundBitmap || noImage)) {
        m_showPending = false;
        return;
    }
    RenderUtils::addFunctionLater(this, this, &PageViewerOverlay::continueOpening, 1);
}

bool PageViewerOverlay::prepareFade(const QElapsedTimer& frame, const DisplayObject& subtree,
                                    std::initializer_list<const DisplayObject*> groups) {
    if (!Renderer::prepareSubtreeWithin(subtree, subtree.concatenatedTransform(), frame, PREPARATION_BUDGET_NS))
        return false;
    for (const DisplayObject* group : groups) {
        // An outgoing element may already be gone (an earlier fade's end removed it).
        if (!group)
            continue;
        const QTransform toDevice = group->concatenatedTransform();
        if (Renderer::layerIsCurrent(*group, toDevice))
            continue;
        // A group image composites its whole element: it gets a frame of its own unless little of
        // this one is spent.
        if (frame.nsecsElapsed() >= PREPARATION_BUDGET_NS / 4)
            return false;
        Renderer::prepareLayer(*group, toDevice);
    }
    return true;
}

void PageViewerOverlay::cancelPendingBackground() {
    m_showPending = false;
    RenderUtils::cancelLater(this);
    m_pendingBackground.cancel();
}

void PageViewerOverlay::startShowing() {
    ZTween::add(this, {{QStringLiteral("visibility"), 1.0}}, {.time = TIME_SHOW});
}

void PageViewerOverlay::hide() {
    cancelPendingBackground();
    finishPendingCrossFade();
    m_isHiding = true;
    ZTween::remove(this, "visibility");
    // The elements fade out as one group. Their parts are rasterized (they were on screen), so the
    // next frame composites that image and fades at once; parts still missing (an element that
    // had not come in yet) are made first, a few milliseconds a frame.
    m_elementContainer->setCompositeAsGroup(true);
    if (_visibility == 0.0 || !m_elementContainer->visible() ||
        Renderer::layerIsCurrent(*m_elementContainer, m_elementContainer->concatenatedTransform()))
        startHiding();
    else
        continueHiding();
}

void PageViewerOverlay::continueHiding() {
    if (!m_isHiding)
        return;
    QElapsedTimer frame;
    frame.start();
    if (Renderer::prepareSubtreeWithin(*m_elementContainer, m_elementContainer->concatenatedTransform(), frame,
                                       PREPARATION_BUDGET_NS))
        startHiding();
    else
        RenderUtils::addFunctionLater(&m_isHiding, this, &PageViewerOverlay::continueHiding, 1);
}

void PageViewerOverlay::startHiding() {
    RenderUtils::cancelLater(&m_isHiding);
    ZTween::updateTime();
    ZTween::add(this, {{QStringLiteral("visibility"), 0.0}}, {.time = TIME_HIDE, .onComplete = [this] { onHidden(); }});
}

void PageViewerOverlay::onHidden() {
    m_isVisible = false;
    m_isHiding = false;
    m_elementContainer->setVisible(true);
    const auto elements = m_elements;
    for (const auto& element : elements)
        removeElement(element);
    onClosed();
}

bool PageViewerOverlay::prepareShow() {
    const bool wasClosed = !m_isVisible;
    if (wasClosed)
        updateBackground();
    return wasClosed;
}

void PageViewerOverlay::finishShow(bool wasClosed) {
    // A layer that is fading out would drop the new element when it has closed: open it again.
    if (wasClosed || m_isHiding)
        show();
}

void PageViewerOverlay::addElement(const std::shared_ptr<PageViewerOverlayElement>& element) {
    m_elementContainer->addChild(element);
    element->setVisibility(0.0);
    m_elements.push_back(element);
    redrawElement(*element);
}

void PageViewerOverlay::showElement(const std::shared_ptr<PageViewerOverlayElement>& element) {
    if (element == m_currentElement)
        return;
    ZTween::remove(element.get(), "visibility");
    if (!m_currentElement) {
        m_currentElement = element;
        element->setVisibility(1.0);
        return;
    }
    if (m_crossFadePending) {
        // The element that was about to come in never showed: the new one takes its place.
        const auto unseen = m_currentElement;
        m_currentElement = element;
        removeElement(unseen);
    } else {
        fadeOut(m_currentElement);
        m_currentElement = element;
    }
    element->setVisibility(0.0);
    m_crossFadePending = true;
    // From the frame after the one that lays the new element out.
    RenderUtils::addFunctionLater(&m_crossFadePending, this, &PageViewerOverlay::continueCrossFade, 2);
}

void PageViewerOverlay::fadeOut(const std::shared_ptr<PageViewerOverlayElement>& element) {
    // An element on its way out takes no more presses: they would be read as answers to its successor.
    element->setMouseEnabled(false);
    element->setMouseChildren(false);
    // Its parts are rasterized (it was on screen): it fades from the next frame, as one group, while
    // its successor gets ready and fades in after it.
    element->setCompositeAsGroup(true);
    ZTween::remove(element.get(), "visibility");
    PageViewerOverlayElement* const outgoing = element.get();
    ZTween::add(outgoing, {{QStringLiteral("visibility"), 0.0}},
                {.time = TIME_HIDE_ELEMENT,
                 .onUpdate = [outgoing] { outgoing->releasePartsOnceGrouped(); },
                 .onComplete = [this, outgoing] { removeOutgoing(outgoing); }});
}

void PageViewerOverlay::removeOutgoing(const PageViewerOverlayElement* element) {
    const auto it =
        std::find_if(m_elements.begin(), m_elements.end(), [element](const auto& e) { return e.get() == element; });
    if (it != m_elements.end() && *it != m_currentElement)
        removeElement(std::shared_ptr<PageViewerOverlayElement>(*it));
}

void PageViewerOverlay::continueCrossFade() {
    if (!m_crossFadePending)
        return;
    if (!m_currentElement) {
        finishPendingCrossFade();
        return;
    }
    QElapsedTimer frame;
    frame.start();
    // The incoming element fades as a group; its parts and that image are made a few milliseconds a frame.
    m_currentElement->setCompositeAsGroup(true);
    if (prepareFade(frame, *m_currentElement, {m_currentElement.get()}))
        startCrossFade();
    else
        RenderUtils::addFunctionLater(&m_crossFadePending, this, &PageViewerOverlay::continueCrossFade, 1);
}

void PageViewerOverlay::startCrossFade() {
    RenderUtils::cancelLater(&m_crossFadePending);
    m_crossFadePending = false;
    ZTween::updateTime();
    ZTween::add(m_currentElement.get(), {{QStringLiteral("visibility"), 1.0}}, {.time = TIME_SHOW_ELEMENT});
}

void PageViewerOverlay::finishPendingCrossFade() {
    if (!m_crossFadePending)
        return;
    RenderUtils::cancelLater(&m_crossFadePending);
    m_crossFadePending = false;
    if (m_currentElement)
        m_currentElement->setVisibility(1.0);
    removeOldElements();
}

void PageViewerOverlay::removeOldElements() {
    const auto elements = m_elements;
    for (const auto& element : elements)
        if (element != m_currentElement)
            removeElement(element);
}

void PageViewerOverlay::removeElement(const std::shared_ptr<PageViewerOverlayElement>& element) {
    if (element == m_currentElement)
        m_currentElement.reset();
    ZTween::remove(element.get());
    element->removeFromParent();
    element->destroy();
    std::erase(m_elements, element);
    ProcessMemory::releaseFreeMemory();
}

} // namespace tessaru
