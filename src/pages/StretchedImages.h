#pragma once

#include "display/BitmapData.h"

#include <QString>

#include <memory>

namespace tessaru {

// Backgrounds made for the area they cover, once per size and shared: every information page shows
// the same paper, header and footer at the same size, so each is painted once (ImageLibrary paints
// textures and bars at any size) and then drawn at identity scale (an opaque picture stays opaque,
// the fastest to draw). On a dense screen the painted textures (wood, paper, lacquer) are kept at
// half the resolution and drawn with each pixel doubled (as fast as a plain copy): a quarter of the
// memory of a full-screen image each, for grain too fine to tell at that density. A few sizes are kept, the latest used
// first.
class StretchedImages {
public:
    StretchedImages() = delete;

    // The named picture made for width × height pixels; null for an unknown name or an empty
    // size. The pixels are shared: do not draw into them. A picture being prepared is waited for.
    [[nodiscard]] static std::shared_ptr<BitmapData> get(const QString& name, int width, int height);
    // Makes the picture ahead of its first get(): a texture (tens of milliseconds at screen size)
    // is painted on a worker thread, anything else at once. For idle moments such as the start-up
    // cover's fade; `awaited` when the interface is to wait for it (the worker then runs at the
    // normal priority, see IdleWorker).
    static void prepare(const QString& name, int width, int height, bool awaited = false);
    // Waits for the paintings under way (before the application ends).
    static void finishPreparations();
    // Whether get() would return without painting or waiting.
    [[nodiscard]] static bool isReady(const QString& name, int width, int height);
    // Whether a worker is still painting the picture (get() would wait for it).
    [[nodiscard]] static bool isPainting(const QString& name, int width, int height);
    // Bytes of the pixels held (for benchmarks).
    [[nodiscard]] static qsizetype bytes();
    // Forgets every image (images made before ImageLibrary::clearCache() are not returned either).
    static void clear();
};

} // namespace tessaru
