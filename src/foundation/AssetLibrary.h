#pragma once

#include "AssetItemInfo.h"
#include "EventDispatcher.h"
#include "LoadingQueue.h"

#include <QDomDocument>
#include <QImage>
#include <QString>

#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

namespace tessaru {

// A named collection of files to load, reachable by name from anywhere while it lives (the library
// named "" holds the application's data). startLoadings() hands the loads to the library's own
// queue; the library passes on its LoaderEvent::PROGRESS (read bytesLoaded()/bytesTotal()) and
// LoaderEvent::COMPLETE. Loaded files are returned parsed by type: "xml" a QDomDocument, "css" the
// style sheet's text, "image" a QImage. "video" assets are recognised but cannot be loaded here.
class AssetLibrary : public EventDispatcher {
public:
    // The form of a loaded asset of each type; monostate for none.
    using Asset = std::variant<std::monostate, QDomDocument, QString, QImage>;

    explicit AssetLibrary(const QString& name = {}, uint32_t dynamicLoadingSpots = 2);
    ~AssetLibrary() override;
    AssetLibrary(const AssetLibrary&) = delete;
    AssetLibrary& operator=(const AssetLibrary&) = delete;

    // The first registered library with that name, or null. Never creates one.
    [[nodiscard]] static AssetLibrary* getLibrary(const QString& name = {});

    [[nodiscard]] const QString& name() const { return m_name; }

    // Appends a record; the type comes from the URL when not given. Nothing is loaded yet.
    std::shared_ptr<AssetItemInfo> addDynamicAsset(const QString& url, const QString& name = {},
                                                   bool avoidCache = false, const QString& type = {});
    // Appends an existing record (for example one of another library's).
    void addAssetItemInfo(std::shared_ptr<AssetItemInfo> record);

    // Queues every record that is neither loading nor loaded, in order, then resumes the queue. A
    // library with nothing to load sends COMPLETE before this returns; otherwise progress and
    // completion arrive from the event loop. A record of a type without a loader ("video", "") stops
    // the call with an error line, and it returns false.
    bool startLoadings();

    [[nodiscard]] std::shared_ptr<AssetItemInfo> getAssetItemInfoByName(const QString& name) const;
    [[nodiscard]] std::shared_ptr<AssetItemInfo> getAssetItemInfoByIndex(qsizetype index) const;
    [[nodiscard]] std::shared_ptr<AssetItemInfo> getAssetItemInfoByURL(const QString& url) const;
    [[nodiscard]] std::shared_ptr<AssetItemInfo> getAssetItemInfoByObject(const AssetLoader* loader) const;

    // 1 when loaded, loadingPhase × 0.99 while loading, else 0 (also for a name no record bears).
    [[nodiscard]] double getAssetLoadedPhase(const QString& name) const;

    // Parsed anew from the loaded text on every call; a null document until loaded, or when the
    // text is not well-formed XML (or declares a DTD).
    [[nodiscard]] QDomDocument getXML(const QString& name) const;
    // The loaded text of a "css" asset; a null string until loaded.
    [[nodiscard]] QString getStyleSheet(const QString& name) const;
    // The loaded picture of an "image" asset; a null image until loaded.
    [[nodiscard]] QImage getDisplayContent(const QString& name) const;
    [[nodiscard]] Asset getAssetByName(const QString& name) const;
    [[nodiscard]] Asset getAssetByIndex(qsizetype index) const;
    [[nodiscard]] Asset getAssetByURL(const QString& url) const;

    [[nodiscard]] qsizetype numAssets() const { return static_cast<qsizetype>(m_assets.size()); }
    // The queue's figures of its last progress report, passed on unchanged.
    [[nodiscard]] int32_t bytesLoaded() const { return m_bytesLoaded; }
    [[nodiscard]] int32_t bytesTotal() const { return m_bytesTotal; }
    [[nodiscard]] LoadingQueue& queue() { return m_queue; }

    // Leaves the registry, disposes the queue and drops the records (a record shared with another
    // library stays there). Called by the destructor.
    void dispose();

private:
    void watch(const std::shared_ptr<AssetItemInfo>& record);
    [[nodiscard]] Asset assetOf(const std::shared_ptr<AssetItemInfo>& record) const;
    [[nodiscard]] QDomDocument xmlOf(const std::shared_ptr<AssetItemInfo>& record) const;

    QString m_name;
    std::vector<std::shared_ptr<AssetItemInfo>> m_assets;
    LoadingQueue m_queue;
    int32_t m_bytesLoaded{0};
    int32_t m_bytesTotal{0};
    bool m_registered{false};
};

} // namespace tessaru
