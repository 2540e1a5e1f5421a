#pragma once

#include "ui/Picture.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

namespace tessaru {

// The pictures of the interface by name. Every create() makes a new Picture of the asset's pixel
// size (its natural size at scale 1); users switch smoothing on and stretch backgrounds to the
// area they cover. The artwork is our own: the piece faces, bars and wizard pictures are drawn
// from SVG at the screen's density (so they stay sharp), the textures are painted by code; each
// is made once per process and shared.
class ImageLibrary {
public:
    ImageLibrary() = delete;

    // Main page, stretched over the whole page.
    static constexpr const char* BACKGROUND_WOOD = "wood_small";
    // Page header and footer bars.
    static constexpr const char* BACKGROUND_HEADER = "header";
    static constexpr const char* BACKGROUND_FOOTER = "footer";
    // Information pages, between header and footer.
    static constexpr const char* BACKGROUND_DIRTY_PAPER = "dirty_paper";
    // Game page.
    static constexpr const char* BACKGROUND_GAME = "game";
    // The big prompt piece's face (148 px wide) and the three answer faces (98 px wide).
    static constexpr const char* BACKGROUND_PIECE_BIG = "piece_big";
    static constexpr const char* BACKGROUND_PIECE_SMALL_A = "piece_small_a";
    static constexpr const char* BACKGROUND_PIECE_SMALL_B = "piece_small_b";
    static constexpr const char* BACKGROUND_PIECE_SMALL_C = "piece_small_c";
    // New-game wizard pictures of the methods: "method_<id>" for each method.
    static constexpr const char* THUMB_METHOD_READ = "method_read";
    static constexpr const char* THUMB_METHOD_WRITE = "method_write";
    static constexpr const char* THUMB_METHOD_TYPE = "method_type";
    static constexpr const char* THUMB_METHOD_DRAW = "method_draw";
    [[nodiscard]] static QString methodThumbnail(QLatin1StringView methodId);

    // A new picture of the named asset; null (and an error line) for a name the library lacks.
    [[nodiscard]] static std::shared_ptr<Picture> create(const QString& name);
    [[nodiscard]] static QStringList names();
    // The asset's pixel size (empty for an unknown name).
    [[nodiscard]] static QSize naturalSize(const QString& name);
    // The pixels behind create(name) at the current density (made on first use).
    [[nodiscard]] static QImage image(const QString& name);
    // Makes image(name) ahead in idle time on a worker thread, for the pictures drawn at the
    // screen's density (the piece faces, the methods' pictures); image(name) then takes it,
    // waiting if need be.
    static void prepare(const QString& name);
    // Waits for the pictures being prepared; before the application ends, while Qt is still there
    // for the workers.
    static void finishPreparations();
    // The named picture made for exactly `size` pixels, not kept: textures and stretched bars are
    // painted at that size (sharp on any screen, and no image of another size is kept); pictures
    // drawn at the screen's density are their image() resampled smoothly. Null for an unknown name
    // or an empty size.
    [[nodiscard]] static QImage imageAt(const QString& name, QSize size);
    // Whether imageAt(name, …) only paints by code, with no state shared with other calls (the
    // textures): it may then run on another thread.
    [[nodiscard]] static bool isPaintedTexture(const QString& name);
    // Counts clearCache() calls: images made from the library under another count are stale.
    [[nodiscard]] static uint64_t generation();
    // Forgets the made images (after the density changed, or to free memory).
    static void clearCache();
    // Forgets the made images that nothing else holds (the pictures of pages that are gone); those
    // still shown stay, and the others are made again when next asked for.
    static void releaseUnused();
};

} // namespace tessaru
