#pragma once

#include "AssetLoader.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace tessaru {

// One asset of a library. A record may be shared by several libraries (AssetLibrary::addAssetItemInfo);
// it owns its loader, which is made when loading starts.
struct AssetItemInfo {
    QString name; // not required to be unique
    QString type; // an AssetType value
    std::shared_ptr<AssetLoader> loadingObject;
    bool isLoading{false};
    bool isLoaded{false};
    QString url; // relative to AssetLoader::baseDirectory(), or absolute
    bool avoidCache{false};
    int32_t bytesLoaded{0};
    int32_t bytesTotal{0};
    double loadingPhase{0.0}; // bytesLoaded ÷ bytesTotal
};

} // namespace tessaru
