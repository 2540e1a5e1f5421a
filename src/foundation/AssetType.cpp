/*
 * Tells an asset's kind from its URL: getFromURL() cuts out the extension and tries it against
 * getExtensions() for each entry of getTypes(), so a new kind has to be added to both lists before
 * it is recognised.
 */
#include "AssetType.h"

namespace tessaru {

QStringList AssetType::getTypes() {
    return {CSS, XML, IMAGE, VIDEO};
}

QStringList AssetType::getExtensions(const QString& type) {
    if (type == CSS)
        return {QStringLiteral("css")};
    if (type == XML)
        return {QStringLiteral("xml")};
    if (type == IMAGE)
        return {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("gif"), QStringLiteral("png")};
    if (type == VIDEO)
        return {QStringLiteral("mov"), QStringLiteral("mp4"), QStringLiteral("m4v")};
    return {};
}

QString AssetType::getFromURL(const QString& url) {
    const qsizetype point = url.lastIndexOf(u'.');
    if (point < 0)
        return {};
    qsizetype end = point + 1;
    // Stops at a query mark, so "a.png?v=2" gives "png".
    while (end < url.size() && url.at(end).isLetterOrNumber())
        ++end;
    const QString extension = url.sliced(point + 1, end - point - 1);
    if (extension.isEmpty())
        return {};
    for (const QString& type : getTypes())
        if (getExtensions(type).contains(extension))
            return type;
    return {};
}

} // namespace tessaru
