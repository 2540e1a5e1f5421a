#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace tessaru {

class DisplayObject;
class Stage;

// The interface kit's gallery: every control in its states, on pages of the app's own
// backgrounds. In a window it is one scrolling column; headless it writes one PNG per page at
// 1× and 3× density.
class Gallery {
public:
    Gallery() = delete;

    [[nodiscard]] static QStringList pageNames();
    // The whole gallery in a scroll view filling the stage, for the current density.
    static std::shared_ptr<DisplayObject> show(Stage& stage);
    // Writes "<page>-1x.png" and "<page>-3x.png" for every page into `dir` (created if missing).
    // Returns false, with the reason in `error`, when a file cannot be written.
    static bool writePngs(const QString& dir, QStringList& written, QString& error);
};

} // namespace tessaru
