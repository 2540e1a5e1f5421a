#include "pages/StretchedImages.h"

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

    [[nodiscard]] bool is(const QString& n, int w, int h, uint64_t g) const {
        return name == n && width == w && height == h && generation == g;
    }
};
// The latest sizes first; a few screens' worth (paper, header and footer of one or two sizes).
constexpr std::size_t kCapacity = 8;
std::list<Entry>& entries() {
    static std::list<Entry> list;
    return list;
}

std::list<Entry>::iterator find(const QString& name, int width, int height) {
    const uint64_t generation = ImageLibrary::generation();
    auto& list = entries();
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->is(name, width, height, generation))
            return it;
    return list.end();
}

void insert(Entry entry) {
    auto& list = entries();
    list.push_front(std::move(entry));
    // Dropping a painting still under way waits for it to finish.
    if (list.size() > kCapacity)
        list.pop_back();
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
        if (!entry.data) {
            QImage image = entry.painting.get();
            entry.painting = {};
            if (image.isNull()) {
                list.pop_front();
                return nullptr;
            }
            entry.data = std::make_shared<BitmapData>(std::move(image));
        }
        return entry.data;
    }
    QImage image = ImageLibrary::imageAt(name, QSize(width, height));
    if (image.isNull())
        return nullptr;
    auto data = std::make_shared<BitmapData>(std::move(image));
    insert({name, width, height, ImageLibrary::generation(), data, {}});
    return data;
}

void StretchedImages::prepare(const QString& name, int width, int height) {
    if (width <= 0 || height <= 0 || find(name, width, height) != entries().end())
        return;
    if (!ImageLibrary::isPaintedTexture(name)) {
        (void)get(name, width, height);
        return;
    }
    std::shared_future<QImage> painting = std::async(std::launch::async, [name, width, height] {
                                              return ImageLibrary::imageAt(name, QSize(width, height));
                                          }).share();
    insert({name, width, height, ImageLibrary::generation(), nullptr, std::move(painting)});
}

bool StretchedImages::isReady(const QString& name, int width, int height) {
    const auto it = find(name, width, height);
    return it != entries().end() &&
           (it->data || it->painting.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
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
