#include "pages/StretchedImages.h"

#include "display/IdleWorker.h"
#include "ui/ImageLibrary.h"

#include <QImage>

#include <chrono>
#include <future>
#include <list>

namespace tessaru {

namespace {
struct Entry {
    QString name;
    int width;
    int height;
    uint64_t generation;
    std::shared_ptr<BitmapData> data;
    // A texture still being painted on a worker thread (data is null until it is taken).
    std::shared_future<QImage> painting;
    // Made ahead by prepare() and not asked for since: kept for the page it was made for.
    bool awaited{false};

    [[nodiscard]] bool is(const QString& n, int w, int h, uint64_t g) const {
        return name == n && width == w && height == h && generation == g;
    }
};
// The latest used first. Pictures still shown elsewhere cost the cache nothing and stay, and so do
// those made ahead and not yet asked for (however many other sizes are asked for meanwhile); of the
// others, the latest are kept up to a few screens' worth (paper, header and footer of a page about
// to come back), so that scrolling past many backgrounds does not keep them all.
// Small pictures (a page's bars and paper at its default size, passed through before the page has
// its own) are counted apart from the rest: however many of them are made, they do not push a
// screen's backgrounds out.
constexpr std::size_t kCapacity = 8;
constexpr qint64 kSmallPixels = qint64{32} * 1024;
constexpr qsizetype kUnusedBytes = qsizetype{24} << 20;
std::list<Entry>& entries() {
    static std::list<Entry> list;
    return list;
}

// Painted textures (grain, stains, gradients): on a dense screen they are painted at half the size
// in each direction, a quarter of the memory, and drawn with each pixel doubled. Their detail is
// laid out for a 540 pixel wide screen and scales with the width; a reduced picture keeps at least
// 480 pixels (a phone a little narrower than 1080, or a phone shown smaller in a window, would
// otherwise hold its textures whole, at four times the memory).
constexpr int kReducedMinWidth = 480;
int textureReduction(int width) {
    return width >= 2 * kReducedMinWidth ? 2 : 1;
}

QImage paint(const QString& name, int width, int height) {
    if (!ImageLibrary::isPaintedTexture(name))
        return ImageLibrary::imageAt(name, QSize(width, height));
    const int r = textureReduction(width);
    return ImageLibrary::imageAt(name, QSize((width + r - 1) / r, (height + r - 1) / r));
}

std::shared_ptr<BitmapData> makeData(QImage image, int width, int height) {
    return std::make_shared<BitmapData>(std::move(image), QSize(width, height));
}

std::list<Entry>::iterator find(const QString& name, int width, int height) {
    const uint64_t generation = ImageLibrary::generation();
    auto& list = entries();
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->is(name, width, height, generation))
            return it;
    return list.end();
}

[[nodiscard]] bool unused(const Entry& e) {
    return e.data && e.data.use_count() == 1;
}

void trim() {
    auto& list = entries();
    qsizetype unusedBytes = 0;
    std::size_t keptSmall = 0;
    std::size_t keptLarge = 0;
    for (auto it = list.begin(); it != list.end();) {
        const bool isUnused = unused(*it);
        const qsizetype bytes = isUnused ? it->data->image().sizeInBytes() : 0;
        const bool counted = !it->awaited;
        std::size_t& kept = qint64{it->width} * it->height < kSmallPixels ? keptSmall : keptLarge;
        // The newest entry always stays; a painting still under way is waited for when dropped.
        if (it != list.begin() && counted && (kept >= kCapacity || (isUnused && unusedBytes + bytes > kUnusedBytes))) {
            it = list.erase(it);
            continue;
        }
        unusedBytes += bytes;
        if (counted)
            ++kept;
        ++it;
    }
}

void insert(Entry entry) {
    entries().push_front(std::move(entry));
    trim();
}
} // namespace

std::shared_ptr<BitmapData> StretchedImages::get(const QString& name, int width, int height) {
    if (width <= 0 || height <= 0)
        return nullptr;
    auto& list = entries();
    auto it = find(name, width, height);
    if (it != list.end()) {
        list.splice(list.begin(), list, it);
        Entry& entry = list.front();
        entry.awaited = false;
        if (!entry.data) {
            QImage image = entry.painting.get();
            entry.painting = {};
            if (image.isNull()) {
                list.pop_front();
                return nullptr;
            }
            entry.data = makeData(std::move(image), width, height);
        }
        return entry.data;
    }
    QImage image = paint(name, width, height);
    if (image.isNull())
        return nullptr;
    auto data = makeData(std::move(image), width, height);
    insert({name, width, height, ImageLibrary::generation(), data, {}, false});
    return data;
}

void StretchedImages::prepare(const QString& name, int width, int height, bool awaited) {
    if (width <= 0 || height <= 0 || find(name, width, height) != entries().end())
        return;
    if (!ImageLibrary::isPaintedTexture(name)) {
        if (get(name, width, height))
            entries().front().awaited = true;
        return;
    }
    std::shared_future<QImage> painting =
        IdleWorker::run([name, width, height] { return paint(name, width, height); },
                        awaited ? IdleWorker::Urgency::Awaited : IdleWorker::Urgency::Idle)
            .share();
    insert({name, width, height, ImageLibrary::generation(), nullptr, std::move(painting), true});
}

void StretchedImages::finishPreparations() {
    for (auto& entry : entries())
        if (entry.painting.valid())
            entry.painting.wait();
}

bool StretchedImages::isReady(const QString& name, int width, int height) {
    const auto it = find(name, width, height);
    return it != entries().end() &&
           (it->data || it->painting.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
}

bool StretchedImages::isPainting(const QString& name, int width, int height) {
    const auto it = find(name, width, height);
    return it != entries().end() && !it->data && it->painting.valid() &&
           it->painting.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

qsizetype StretchedImages::bytes() {
    qsizetype total = 0;
    for (const auto& entry : entries())
        if (entry.data)
            total += entry.data->image().sizeInBytes();
    return total;
}

void StretchedImages::clear() {
    entries().clear();
}

} // namespace tessaru
