#pragma once

#include <QImage>
#include <QSize>

namespace tessaru {

// Keeps the pixel buffers of dropped node rasterizations for reuse, so that the layers of new nodes
// (the next round's pieces, the next dialog) need neither fresh memory nor its first-touch cost.
// Layer sizes are rounded up to a grid so that similar sizes share buffers. Bounded in bytes.
class LayerPool {
public:
    LayerPool() = delete;

    // A premultiplied ARGB32 image at least `size` large (rounded up to the grid), contents undefined.
    [[nodiscard]] static QImage acquire(QSize size);
    // Gives a buffer back (ignored when null, shared elsewhere, or the pool is full).
    static void release(QImage&& image);
    [[nodiscard]] static QSize roundedSize(QSize size);
    // Bytes held for reuse (for tests and benchmarks).
    [[nodiscard]] static qsizetype pooledBytes();
    static void clear();
    // A new 32-bit image; large ones (8 MB on: the stage's frame, which is kept for reuse) are put
    // on huge pages where the system offers them, so that their first drawing costs a few page
    // faults instead of thousands (~10 ms for a whole-screen image) and drawing them whole misses
    // the address cache far less.
    //
    // A skewed image starts half a small page into its memory. Copying between two buffers whose
    // addresses agree in their last 12 bits makes the processor take loads for the stores just
    // before them (4K aliasing) and run several times slower: the stage's frame is skewed, so that
    // drawing a page-aligned image at rest (a still, a background) does not.
    enum class Placement { Aligned, Skewed };
    [[nodiscard]] static QImage allocateImage(QSize size, QImage::Format format,
                                              Placement placement = Placement::Aligned);
};

} // namespace tessaru
