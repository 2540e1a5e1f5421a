/*
 * Loads the data as the initialiser of a function-local static, so concurrent first callers wait
 * for one read, and a failed open is kept too, not retried.
 */
#include "ui/StrokeLibrary.h"

#include "foundation/Console.h"
#include "ui/AssetPaths.h"

#include <QFile>

namespace tessaru {

const KanaStrokes& StrokeLibrary::strokes() {
    static const KanaStrokes data = [] {
        QFile file(AssetPaths::path(QStringLiteral("data/strokes.txt")));
        if (!file.open(QIODevice::ReadOnly)) {
            warn(QStringLiteral("No stroke data at %1").arg(file.fileName()));
            return KanaStrokes();
        }
        return KanaStrokes::fromText(QString::fromUtf8(file.readAll()));
    }();
    return data;
}

} // namespace tessaru
