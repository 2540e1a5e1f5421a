#include "display/LayerPool.h"

#include <cstdlib>
#include <deque>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace tessaru {

namespace {
constexpr int kGrid = 32;
constexpr qsizetype kMaxPooledBytes = qsizetype{8} * 1024 * 1024;
// Buffers larger than this are not kept (full-screen images would crowd out the small ones).
constexpr qsizetype kMaxBufferBytes = qsizetype{2} * 1024 * 1024;
constexpr std::size_t kHugePage = std::size_t{2} * 1024 * 1024;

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
    return allocateImage(rounded, QImage::Format_ARGB32_Premultiplied);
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

QImage LayerPool::allocateImage(QSize size, QImage::Format format) {
#ifdef __linux__
    const qsizetype bytesPerLine = qsizetype{size.width()} * 4;
    const std::size_t bytes = static_cast<std::size_t>(bytesPerLine) * static_cast<std::size_t>(size.height());
    void* buffer = nullptr;
    if (size.width() > 0 && size.height() > 0 && bytes >= kHugePage && posix_memalign(&buffer, kHugePage, bytes) == 0) {
        // Only whole huge pages: the tail stays on small pages, so the image takes no more memory.
        madvise(buffer, bytes / kHugePage * kHugePage, MADV_HUGEPAGE);
        return QImage(
            static_cast<uchar*>(buffer), size.width(), size.height(), bytesPerLine, format,
            [](void* data) { std::free(data); }, buffer);
    }
#endif
    return QImage(size, format);
}

void LayerPool::clear() {
    pool().images.clear();
    pool().bytes = 0;
}

} // namespace tessaru
