#pragma once

#include <QString>
#include <QStringList>

namespace tessaru {

// The kinds of asset a library knows, with the file extensions that identify them. There is no
// display-module kind; "video" assets are recognised but this build has no loader for them.
class AssetType {
public:
    AssetType() = delete;

    static inline const QString CSS{QStringLiteral("css")};
    static inline const QString XML{QStringLiteral("xml")};
    static inline const QString IMAGE{QStringLiteral("image")};
    static inline const QString VIDEO{QStringLiteral("video")};

    // "css", "xml", "image", "video": the order in which extensions are matched.
    [[nodiscard]] static QStringList getTypes();
    // The lower-case extensions of a type; empty for a type that is not one of getTypes().
    [[nodiscard]] static QStringList getExtensions(const QString& type);
    // The type whose extensions hold, exactly, the run of letters and digits after the URL's last
    // "."; "" when none does or there is no extension ("a.b/c.png" is "image", "c.PNG" is "").
    [[nodiscard]] static QString getFromURL(const QString& url);
};

} // namespace tessaru
