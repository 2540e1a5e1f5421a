/*
 * Keeps a list of asset records, loads them through one queue and hands out their content by name,
 * index or URL. Records are added first; startLoadings() then walks them and picks a text or image
 * loader by type. Loader events update the records, while queue events are passed on as the
 * library's own PROGRESS and COMPLETE. The content getters give an empty result until a record is
 * marked loaded. Libraries are also listed in a registry for lookup by name, until dispose().
 */
#include "AssetLibrary.h"

#include "AssetType.h"
#include "Console.h"
#include "ImageLoader.h"
#include "LoaderEvent.h"
#include "Random.h"
#include "TextLoader.h"
#include "XMLUtils.h"

#include <algorithm>
#include <cmath>

namespace tessaru {

namespace {

// Libraries in creation order. Never destroyed, so that libraries held by other static objects may
// still unregister during static destruction.
std::vector<AssetLibrary*>& registry() {
    static auto* libraries = new std::vector<AssetLibrary*>;
    return *libraries;
}

// A loader's byte count as a record keeps it: 32 bits, wrapped.
int32_t toInt32(qint64 bytes) {
    // Going through uint32_t keeps the low 32 bits: 3,000,000,000 bytes become -1,294,967,296.
    return static_cast<int32_t>(static_cast<uint32_t>(bytes));
}

} // namespace

// The queue's totals are copied before PROGRESS is passed on, so listeners of the library read
// current figures. Both callbacks capture this, and the registry holds its bare address, so the
// object must stay where it was built.
AssetLibrary::AssetLibrary(const QString& name, uint32_t dynamicLoadingSpots) : m_name(name) {
    m_queue.setSlots(dynamicLoadingSpots);
    m_queue.addEventListener(LoaderEvent::PROGRESS, this, [this](const Event&) {
        m_bytesLoaded = m_queue.bytesLoaded();
        m_bytesTotal = m_queue.bytesTotal();
        dispatchEvent(LoaderEvent::PROGRESS);
    });
    m_queue.addEventListener(LoaderEvent::COMPLETE, this,
                             [this](const Event&) { dispatchEvent(LoaderEvent::COMPLETE); });
    registry().push_back(this);
    m_registered = true;
}

AssetLibrary::~AssetLibrary() {
    dispose();
}

// Names need not be unique: the oldest library still registered under the name wins, and a
// disposed one is no longer found.
AssetLibrary* AssetLibrary::getLibrary(const QString& name) {
    for (AssetLibrary* library : registry())
        if (library->m_name == name)
            return library;
    return nullptr;
}

// Only records the asset; nothing loads until startLoadings(). An empty type is derived from the
// URL, and the returned record is the same object the library keeps, so later progress shows up in
// it.
std::shared_ptr<AssetItemInfo> AssetLibrary::addDynamicAsset(const QString& url, const QString& name, bool avoidCache,
                                                             const QString& type) {
    auto record = std::make_shared<AssetItemInfo>();
    record->name = name;
    record->type = type.isEmpty() ? AssetType::getFromURL(url) : type;
    record->url = url;
    record->avoidCache = avoidCache;
    m_assets.push_back(record);
    return record;
}

// A null record is ignored, which lets every other method dereference the entries of m_assets
// unchecked.
void AssetLibrary::addAssetItemInfo(std::shared_ptr<AssetItemInfo> record) {
    if (record)
        m_assets.push_back(std::move(record));
}

bool AssetLibrary::startLoadings() {
    // Works on a copy, so a listener that adds assets or disposes the library during the loop
    // cannot invalidate the iteration.
    const std::vector<std::shared_ptr<AssetItemInfo>> records = m_assets;
    for (const auto& record : records) {
        // Makes repeated calls possible: only records added since are started. A shared record
        // that another library has already started is skipped as well.
        if (record->isLoading || record->isLoaded)
            continue;
        const bool text = record->type == AssetType::XML || record->type == AssetType::CSS;
        const bool image = record->type == AssetType::IMAGE;
        if (!text && !image) {
            error("AssetLibrary :: startLoads :: can't start loading of asset [" + record->url + "] type '" +
                  record->type + "'!" +
                  (record->type == AssetType::VIDEO ? QStringLiteral(" Video assets have no loader.") : QString()));
            return false;
        }
        QString request = record->url;
        if (record->avoidCache) {
            // Extends an existing query instead of opening a second one: "a.xml?v=2" becomes
            // "a.xml?v=2&r=51" and "a.xml" becomes "a.xml?r=51". The record's own url stays
            // unchanged, so lookup by URL still works.
            request += request.contains(u'?') ? u'&' : u'?';
            request += QStringLiteral("r=") + QString::number(static_cast<int>(std::floor(Random::next() * 9999999)));
        }
        if (text) {
            auto loader = std::make_shared<TextLoader>();
            // The loader must be stored before watch(), which dereferences loadingObject.
            record->loadingObject = loader;
            watch(record);
            m_queue.addTextLoader(std::move(loader), request);
        } else {
            auto loader = std::make_shared<ImageLoader>();
            record->loadingObject = loader;
            watch(record);
            m_queue.addImageLoader(std::move(loader), request);
        }
        record->isLoading = true;
    }
    if (m_queue.paused())
        m_queue.resume();
    return true;
}

// The record owns its loader, and the loader keeps these callbacks, so they hold the record
// weakly; a strong pointer would form a cycle that keeps both alive. Registering with this as
// owner lets dispose() remove them.
void AssetLibrary::watch(const std::shared_ptr<AssetItemInfo>& record) {
    AssetLoader& loader = *record->loadingObject;
    const std::weak_ptr<AssetItemInfo> weak = record;
    loader.addEventListener(LoaderEvent::PROGRESS, this, [weak](const Event&) {
        const auto r = weak.lock();
        if (!r || !r->loadingObject)
            return;
        r->bytesLoaded = toInt32(r->loadingObject->bytesLoaded());
        r->bytesTotal = toInt32(r->loadingObject->bytesTotal());
        // A total of zero, as when the size is not known, gives phase 0 instead of a division by
        // zero.
        r->loadingPhase = r->bytesTotal > 0 ? static_cast<double>(r->bytesLoaded) / r->bytesTotal : 0.0;
    });
    // Registered before the queue's own listener, so the record is marked loaded before the queue
    // can report completion.
    loader.addEventListener(LoaderEvent::COMPLETE, this, [weak](const Event&) {
        const auto r = weak.lock();
        if (!r)
            return;
        r->isLoaded = true;
        r->isLoading = false;
        // The phase is set outright, since a total of 0 could not yield 1 by division.
        r->bytesLoaded = r->bytesTotal;
        r->loadingPhase = 1.0;
    });
}

// With duplicate names the record added first is returned; null when none matches.
std::shared_ptr<AssetItemInfo> AssetLibrary::getAssetItemInfoByName(const QString& name) const {
    const auto found = std::find_if(m_assets.begin(), m_assets.end(), [&](const auto& r) { return r->name == name; });
    return found == m_assets.end() ? nullptr : *found;
}

std::shared_ptr<AssetItemInfo> AssetLibrary::getAssetItemInfoByIndex(qsizetype index) const {
    if (index < 0 || index >= numAssets())
        return nullptr;
    return m_assets[static_cast<std::size_t>(index)];
}

// Compares the exact text the record was added with, without resolving relative paths.
std::shared_ptr<AssetItemInfo> AssetLibrary::getAssetItemInfoByURL(const QString& url) const {
    const auto found = std::find_if(m_assets.begin(), m_assets.end(), [&](const auto& r) { return r->url == url; });
    return found == m_assets.end() ? nullptr : *found;
}

std::shared_ptr<AssetItemInfo> AssetLibrary::getAssetItemInfoByObject(const AssetLoader* loader) const {
    // Records not yet started have a null loadingObject, so without this check a null argument
    // would match the first of them.
    if (loader == nullptr)
        return nullptr;
    const auto found =
        std::find_if(m_assets.begin(), m_assets.end(), [&](const auto& r) { return r->loadingObject.get() == loader; });
    return found == m_assets.end() ? nullptr : *found;
}

double AssetLibrary::getAssetLoadedPhase(const QString& name) const {
    const auto record = getAssetItemInfoByName(name);
    if (!record)
        return 0.0;
    if (record->isLoaded)
        return 1.0;
    // Scaled so that 1.0 is kept for loaded assets: with all bytes in but COMPLETE still pending
    // the result is 0.99, and half the bytes give 0.495.
    return record->isLoading ? record->loadingPhase * 0.99 : 0.0;
}

// The cast yields null for a record whose loader is not a TextLoader, which gives a null document.
// A parse problem is logged with the asset's URL, and whatever document the loader returned is
// still passed on.
QDomDocument AssetLibrary::xmlOf(const std::shared_ptr<AssetItemInfo>& record) const {
    if (!record || !record->isLoaded)
        return {};
    const auto* loader = dynamic_cast<const TextLoader*>(record->loadingObject.get());
    if (loader == nullptr)
        return {};
    QString reason;
    QDomDocument document = loader->document(&reason);
    if (!reason.isEmpty())
        warn("AssetLibrary :: Cannot read XML of asset [" + record->url + "]: " + reason);
    return document;
}

QDomDocument AssetLibrary::getXML(const QString& name) const {
    return xmlOf(getAssetItemInfoByName(name));
}

// The type is not checked, only the loader, so the name of a loaded XML asset returns its raw
// text.
QString AssetLibrary::getStyleSheet(const QString& name) const {
    const auto record = getAssetItemInfoByName(name);
    if (!record || !record->isLoaded)
        return {};
    const auto* loader = dynamic_cast<const TextLoader*>(record->loadingObject.get());
    return loader != nullptr ? loader->text() : QString();
}

// Gives a null QImage when the name is unknown, the asset is not loaded yet or its loader is not
// an ImageLoader.
QImage AssetLibrary::getDisplayContent(const QString& name) const {
    const auto record = getAssetItemInfoByName(name);
    if (!record || !record->isLoaded)
        return {};
    const auto* loader = dynamic_cast<const ImageLoader*>(record->loadingObject.get());
    return loader != nullptr ? loader->image() : QImage();
}

// Shared by the three getters below. The record's type decides which kind of value the Asset
// holds; a default Asset stands for a null or unloaded record, another type or a mismatched
// loader.
AssetLibrary::Asset AssetLibrary::assetOf(const std::shared_ptr<AssetItemInfo>& record) const {
    if (!record || !record->isLoaded)
        return {};
    if (record->type == AssetType::XML) {
        QDomDocument document = xmlOf(record);
        // Callers thus get a default Asset rather than one that holds a null document.
        if (document.isNull())
            return {};
        return document;
    }
    if (record->type == AssetType::CSS) {
        const auto* loader = dynamic_cast<const TextLoader*>(record->loadingObject.get());
        return loader != nullptr ? Asset(loader->text()) : Asset();
    }
    if (record->type == AssetType::IMAGE) {
        const auto* loader = dynamic_cast<const ImageLoader*>(record->loadingObject.get());
        return loader != nullptr ? Asset(loader->image()) : Asset();
    }
    return {};
}

AssetLibrary::Asset AssetLibrary::getAssetByName(const QString& name) const {
    return assetOf(getAssetItemInfoByName(name));
}

AssetLibrary::Asset AssetLibrary::getAssetByIndex(qsizetype index) const {
    return assetOf(getAssetItemInfoByIndex(index));
}

AssetLibrary::Asset AssetLibrary::getAssetByURL(const QString& url) const {
    return assetOf(getAssetItemInfoByURL(url));
}

// Also run by the destructor; m_registered keeps a second call from searching the registry again.
// Listeners are removed from each loader because a shared record, and its loader with it, can
// outlive this library.
void AssetLibrary::dispose() {
    if (m_registered) {
        std::erase(registry(), this);
        m_registered = false;
    }
    m_queue.dispose();
    for (const auto& record : m_assets)
        if (record->loadingObject)
            record->loadingObject->removeEventListeners(this);
    m_assets.clear();
}

} // namespace tessaru
