#include "display/LayerPool.h"

#include <deque>

namespace tessaru {

namespace {
constexpr int kGrid = 32;
constexpr qsizetype kMaxPooledBytes = qsizetype{8} * 1024 * 1024;
// Buffers larger than this are not kept (full-screen images would crowd out the small ones).
constexpr qsizetype kMaxBufferBytes = qsizetype{2} * 1024 * 1024;

struct Pool {
    std::deque<QImage> images;
    qsizetype bytes{0};
};

Pool& pool() {
    static Pool p;
    return p;
}

int roundUp(int v) {
    return (v + kGrid - 1) / kGrid * kGrid;
}
} // namespace

QSize LayerPool::roundedSize(QSize size) {
    return QSize(roundUp(size.width()), roundUp(size.height()));
}

QImage LayerPool::acquire(QSize size) {
    const QSize rounded = roundedSize(size);
    auto& p = pool();
    for (auto it = p.images.begin(); it != p.images.end(); ++it) {
        if (it->size() == rounded) {
            QImage image = std::move(*it);
            p.images.erase(it);
            p.bytes -= image.sizeInBytes();
            return image;
        }
    }
    return QImage(rounded, QImage::Format_ARGB32_Premultiplied);
}

void LayerPool::release(QImage&& image) {
    if (image.isNull() || !image.isDetached() || image.format() != QImage::Format_ARGB32_Premultiplied)
        return;
    const qsizetype bytes = image.sizeInBytes();
    if (bytes > kMaxBufferBytes)
        return;
    auto& p = pool();
    p.images.push_back(std::move(image));
    p.bytes += bytes;
    while (p.bytes > kMaxPooledBytes && !p.images.empty()) {
        p.bytes -= p.images.front().sizeInBytes();
        p.images.pop_front();
    }
}

qsizetype LayerPool::pooledBytes() {
    return pool().bytes;
}

void LayerPool::clear() {
    pool().images.clear();
    pool().bytes = 0;
}

} // namespace tessaru
