/*
 * Shows the control pages in one scrolling column, or renders each of them to a PNG at two
 * densities. The table kPages drives both ways as well as the list of names and the lookup by
 * name. Each builder takes a width in pixels and returns a root sprite with the height it needs,
 * which sets the next page's position in the column or the size of the picture. The density has to
 * be in place before a builder runs, so the device info or the stage is set up first.
 */
#include "Gallery.h"

#include "GalleryKit.h"
#include "GalleryPages.h"
#include "GalleryProfiles.h"
#include "GalleryScreens.h"

#include "display/DisplayEvents.h"
#include "display/Stage.h"
#include "foundation/AppUtils.h"
#include "platform/HeadlessHost.h"
#include "ui/ImageLibrary.h"
#include "ui/KeyboardNavigator.h"
#include "ui/ScrollView.h"

#include <QDir>

#include <cmath>
#include <vector>

namespace tessaru {

namespace {

struct PageEntry {
    const char* name;
    gallery::Page (*build)(double width);
};

// The order here is the order down the column and of the files written. A new row is enough to
// bring a page into both.
constexpr PageEntry kPages[] = {
    {"buttons", gallery::buildButtons},
    {"forms", gallery::buildForms},
    {"scroll", gallery::buildScroll},
    {"pieces", gallery::buildPieces},
};

// The gallery's window content: the pages one below the other in a scroll view.
class GalleryView : public ScrollView {
public:
    explicit GalleryView(double width) { build(width); }
    // Keys: Tab through the controls, Enter to tap, the arrows and pages to scroll.
    void useKeyboard(Stage& stage) { m_keyboard = std::make_unique<KeyboardNavigator>(stage); }
    // A new width lays the pages out again for it.
    void fit(double width, double height) {
        // A change of height alone keeps the built pages, and with them the state of their
        // controls.
        if (width != m_builtWidth)
            build(width);
        setWidth(width);
        setHeight(height);
        setContentHeight(m_contentHeight);
    }

private:
    void build(double width) {
        // The old pages leave the scroll content before the vector lets go of them. On the first
        // call there are none.
        for (const auto& root : m_pages)
            removeChildScroll(root.get());
        m_pages.clear();
        double y = 0;
        for (const PageEntry& entry : kPages) {
            gallery::Page page = entry.build(width);
            page.root->setY(y);
            m_pages.push_back(addChildScroll(page.root));
            // Rounding up starts each page on a whole pixel: heights of 100.2 and 50.5 put the
            // second page at 101 and make the content 152 high.
            y += std::ceil(page.height);
        }
        m_contentHeight = y;
        m_builtWidth = width;
    }

    double m_contentHeight{0};
    // The width the pages were last built for; fit() compares against it.
    double m_builtWidth{0};
    std::vector<std::shared_ptr<Sprite>> m_pages;
    std::unique_ptr<KeyboardNavigator> m_keyboard;
};

} // namespace

// An unknown name gives a default Page, so the caller has to check the result before using its
// root. The comparison is case-sensitive.
gallery::Page gallery::build(const QString& name, double width) {
    for (const PageEntry& entry : kPages) {
        if (name == QLatin1String(entry.name))
            return entry.build(width);
    }
    return {};
}

QStringList Gallery::pageNames() {
    QStringList names;
    for (const PageEntry& entry : kPages)
        names << QString::fromLatin1(entry.name);
    return names;
}

std::shared_ptr<DisplayObject> Gallery::show(Stage& stage) {
    AppUtils::init(&stage, &stage);
    stage.setColor(0x2A1D14);
    auto view = stage.addChild(std::make_shared<GalleryView>(stage.stageWidth()));
    view->fit(stage.stageWidth(), stage.stageHeight());
    view->useKeyboard(stage);
    // The listener holds a plain pointer and so does not keep the view alive; it must not run once
    // the view is gone.
    stage.addEventListener(StageEvent::RESIZE, view.get(),
                           [v = view.get(), &stage](const Event&) { v->fit(stage.stageWidth(), stage.stageHeight()); });
    return view;
}

bool Gallery::writePngs(const QString& dir, QStringList& written, QString& error) {
    if (!QDir().mkpath(dir)) {
        error = QStringLiteral("Cannot create the folder %1").arg(dir);
        return false;
    }
    // Kept because the loop replaces the device info for the whole process; it is put back on
    // failure too.
    const DeviceInfo before = AppUtils::getDeviceInfo();
    bool ok = true;
    for (const double scale : {1.0, 3.0}) {
        AppUtils::setDeviceInfo(gallery::phoneAt(scale));
        ImageLibrary::clearCache();
        const double width = 360 * scale;
        for (const PageEntry& entry : kPages) {
            // Built before the host, whose height comes from the page.
            gallery::Page page = entry.build(width);
            HeadlessHost host(static_cast<int>(width), static_cast<int>(std::ceil(page.height)));
            AppUtils::init(&host.stage(), &host.stage());
            host.stage().setColor(0x2A1D14);
            host.stage().addChild(page.root);
            // Gives the page time on the stage before the grab, since some controls finish their
            // layout only once they are added to it.
            host.advance(1000);
            const QString file =
                QDir(dir).filePath(QStringLiteral("%1-%2x.png").arg(QLatin1String(entry.name)).arg(scale));
            if (!host.grab().save(file)) {
                error = QStringLiteral("Cannot write %1").arg(file);
                ok = false;
                break;
            }
            written << file;
        }
        // The break above leaves only the inner loop; this one stops the remaining density.
        if (!ok)
            break;
    }
    AppUtils::setDeviceInfo(before);
    ImageLibrary::clearCache();
    // The further writers run only when the pages above were all saved, and append their files for
    // the same two densities.
    if (ok)
        written << GalleryPages::writePngs(dir, {1.0, 3.0});
    if (ok)
        written << GalleryScreens::writePngs(dir, {1.0, 3.0});
    if (ok)
        written << GalleryProfiles::writePngs(dir, {1.0, 3.0});
    return ok;
}

} // namespace tessaru
