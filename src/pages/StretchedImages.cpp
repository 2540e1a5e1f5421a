#include "pages/StretchedImages.h"

#include "ui/ImageLibrary.h"

#include <QImage>

#include <list>

namespace tessaru {

namespace {
struct Entry {
    QString name;
    int width;
    int height;
    uint64_t generation;
    std::shared_ptr<BitmapData> data;
};
// The latest sizes first; a few screens' worth (paper, header and footer of one or two sizes).
constexpr std::size_t kCapacity = 8;
std::list<Entry>& entries() {
    static std::list<Entry> list;
    return list;
}
} // namespace

std::shared_ptr<BitmapData> StretchedImages::get(const QString& name, int width, int height) {
    if (width <= 0 || height <= 0)
        return nullptr;
    const uint64_t generation = ImageLibrary::generation();
    auto& list = entries();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->name == name && it->width == width && it->height == height && it->generation == generation) {
            list.splice(list.begin(), list, it);
            return list.front().data;
        }
    }
    QImage image = ImageLibrary::imageAt(name, QSize(width, height));
    if (image.isNull())
        return nullptr;
    auto data = std::make_shared<BitmapData>(std::move(image));
    list.push_front({name, width, height, generation, data});
    if (list.size() > kCapacity)
        list.pop_back();
    return data;
}

void StretchedImages::clear() {
    entries().clear();
}

} // namespace tessaru
