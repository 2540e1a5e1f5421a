#include "pages/OverlayBackdrop.h"

#include "pages/BackdropBlur.h"
#include "pages/PageServices.h"

#include "display/BitmapData.h"
#include "display/Renderer.h"
#include "ui/BitmapPoll.h"

#include <QElapsedTimer>

#include <algorithm>

namespace tessaru {

namespace {

// About a megabyte of band: a few drawings of the page tree per screen, and little memory.
constexpr qsizetype kBandBytes = 1 << 20;

int shownReduction(double blur) {
    return BackdropBlur::reductionFor(blur) >= 2 ? 2 : 1;
}

} // namespace

QSize OverlayBackdrop::imageSize(QSize layerSize, double blur) {
    const int d = shownReduction(blur);
    return {(layerSize.width() + d - 1) / d, (layerSize.height() + d - 1) / d};
}

void OverlayBackdrop::reserve(QSize layerSize, double blur) {
    if (layerSize.isEmpty())
        return;
    const QSize pixels = imageSize(layerSize, blur);
    PageServices::bitmapPoll().reserve(pixels.width(), pixels.height(), false, 1);
}

// A borrowed image is not returned here: the pool may already be gone.
OverlayBackdrop::~OverlayBackdrop() = default;

void OverlayBackdrop::start(QSize size, double blur, uint32_t tint, double tintAlpha) {
    cancel();
    if (size.isEmpty())
        return;
    m_size = size;
    m_blur = blur;
    m_tint = tint;
    m_tintAlpha = tintAlpha;
    m_small = QImage(BackdropBlur::reducedSize(size, blur), QImage::Format_RGB32);
    const QSize pixels = imageSize(size, blur);
    m_target = PageServices::bitmapPoll().borrowBitmap(pixels.width(), pixels.height(), false);
    m_nextRow = 0;
    m_step = Step::Drawing;
}

bool OverlayBackdrop::drawWithin(const DisplayObject& pages, const QTransform& toLayer, const QElapsedTimer& frame,
                                 int64_t budgetNs) {
    if (m_step != Step::Drawing)
        return m_step != Step::Idle;
    // Bands start on whole blocks of the reduction. They are drawn in the memory of the image
    // that is shown in the end (it is not needed before); only a layer a few pixels tall needs a
    // band of its own.
    const int f = BackdropBlur::reductionFor(m_blur);
    const int w = m_size.width();
    const qsizetype rowBytes = static_cast<qsizetype>(w) * 4;
    QImage& target = m_target->image();
    int rows = static_cast<int>(std::min(kBandBytes, target.sizeInBytes()) / rowBytes) / f * f;
    QImage own;
    if (rows < f) {
        rows = f;
        own = QImage(w, rows, QImage::Format_RGB32);
    }
    QImage& memory = own.isNull() ? target : own;
    do {
        const int height = std::min(rows, m_size.height() - m_nextRow);
        QImage band(memory.bits(), w, height, rowBytes, QImage::Format_RGB32);
        // Where nothing opaque is drawn the background is black.
        Renderer::drawSubtree(band, pages, toLayer * QTransform::fromTranslate(0, -m_nextRow), std::nullopt,
                              0xFF000000u);
        BackdropBlur::reduceInto(band, m_blur, m_small, m_nextRow / f);
        m_nextRow += height;
    } while (m_nextRow < m_size.height() && frame.nsecsElapsed() < budgetNs);
    if (m_nextRow < m_size.height())
        return false;
    m_step = Step::Blurring;
    return true;
}

void OverlayBackdrop::blurAndTint() {
    if (m_step != Step::Blurring)
        return;
    BackdropBlur::blurReduced(m_small, m_blur);
    BackdropBlur::tint(m_small, m_tint, m_tintAlpha);
    m_step = Step::Enlarging;
}

std::shared_ptr<BitmapData> OverlayBackdrop::enlarge() {
    if (m_step != Step::Enlarging)
        return nullptr;
    auto data = std::move(m_target);
    m_target.reset();
    const int factor = BackdropBlur::reductionFor(m_blur) / shownReduction(m_blur);
    BackdropBlur::enlarge(m_small, factor, data->image());
    data->setShownSize(m_size);
    data->notifyChanged();
    m_small = QImage();
    m_step = Step::Idle;
    return data;
}

void OverlayBackdrop::cancel() {
    m_small = QImage();
    if (m_target) {
        PageServices::bitmapPoll().returnBitmap(m_target);
        m_target.reset();
    }
    m_step = Step::Idle;
}

} // namespace tessaru
