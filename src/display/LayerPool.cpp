#include "display/LayerPool.h"

#include <cstdint>
#include <deque>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace tessaru {

namespace {
constexpr int kGrid = 32;
constexpr qsizetype kMaxPooledBytes = qsizetype{1} * 1024 * 1024;
// Buffers larger than this are not kept (full-screen images would crowd out the small ones).
constexpr qsizetype kMaxBufferBytes = qsizetype{2} * 1024 * 1024;
constexpr std::size_t kHugePage = std::size_t{2} * 1024 * 1024;
constexpr std::size_t kPageSize = 4096;
// Layers stay on the heap, whose freed memory serves the next ones without new page faults.
constexpr std::size_t kMappedFrom = 4 * kHugePage;
// Half a small page and a cache line: far, modulo 4096, from page-aligned buffers and from the
// heap's large chunks (which start 16 bytes into their pages).
constexpr std::size_t kSkew = 2048 + 64;

struct Mapping {
    void* start;
    std::size_t length;
};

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

QImage LayerPool::allocateImage(QSize size, QImage::Format format, Placement placement) {
#ifdef __linux__
    const qsizetype bytesPerLine = qsizetype{size.width()} * 4;
    const std::size_t bytes = static_cast<std::size_t>(bytesPerLine) * static_cast<std::size_t>(size.height());
    if (size.width() > 0 && size.height() > 0 && bytes >= kMappedFrom) {
        // Mapped apart from the heap (whose padding would otherwise be used and kept), aligned
        // to a huge page by trimming the mapping; only whole huge pages are marked, so the tail
        // stays on small pages and the image takes no more memory.
        const std::size_t skew = placement == Placement::Skewed ? kSkew : 0;
        const std::size_t length = (skew + bytes + kPageSize - 1) / kPageSize * kPageSize;
        void* raw = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (raw != MAP_FAILED) {
            auto* base = static_cast<uchar*>(raw);
            const auto address = reinterpret_cast<std::uintptr_t>(base);
            auto* start = base + ((kHugePage - address % kHugePage) % kHugePage);
            if (start > base)
                munmap(base, static_cast<std::size_t>(start - base));
            if (uchar* end = start + length; end < base + length + kHugePage)
                munmap(end, static_cast<std::size_t>(base + length + kHugePage - end));
            madvise(start, bytes / kHugePage * kHugePage, MADV_HUGEPAGE);
            auto* mapping = new Mapping{start, length};
            return QImage(
                start + skew, size.width(), size.height(), bytesPerLine, format,
                [](void* info) {
                    auto* m = static_cast<Mapping*>(info);
                    munmap(m->start, m->length);
                    delete m;
                },
                mapping);
        }
    }
#endif
    (void)placement;
    return QImage(size, format);
}

void LayerPool::clear() {
    pool().images.clear();
    pool().bytes = 0;
}

} // namespace tessaru
