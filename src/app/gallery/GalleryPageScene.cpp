/*
 * Sets up a simulated phone on which real pages can be run and photographed without a window. The
 * strings are loaded and the device is chosen first, then a scene is built at the same density,
 * and pages are added to its viewer while the host's clock is advanced by hand.
 */
#include "GalleryPageScene.h"

#include "foundation/AppUtils.h"
#include "foundation/StringList.h"
#include "foundation/XMLUtils.h"
#include "pages/StretchedImages.h"
#include "ui/AssetPaths.h"
#include "ui/ImageLibrary.h"

#include <QFile>

#include <cmath>

namespace tessaru::gallery {

void loadStrings() {
    auto& strings = StringList::getList();
    // One known string serves as the test for a filled list, so repeated calls don't read the file
    // again. If the file can't be opened or parsed, the list stays as it was.
    if (!strings.getString(QStringLiteral("generic/button-back")).isNull())
        return;
    QFile file(AssetPaths::path(QStringLiteral("data/strings.xml")));
    QDomDocument document;
    if (file.open(QIODevice::ReadOnly) && XMLUtils::parseDocument(file.readAll(), document))
        strings.setFromXML(document);
}

void usePhone(double density) {
    DeviceInfo device;
    device.system = OperatingSystem::Android;
    device.runtime = RuntimeKind::Application;
    device.dpi = 96 * density;
    device.screenWidth = static_cast<int>(std::round(PHONE_WIDTH * density));
    device.screenHeight = static_cast<int>(std::round(PHONE_HEIGHT * density));
    AppUtils::setDeviceInfo(device);
    // This comes after the device change, so that images requested from here on are made for the
    // new density.
    ImageLibrary::clearCache();
    StretchedImages::clear();
}

PageScene::PageScene(double density)
    : host(static_cast<int>(std::round(PHONE_WIDTH * density)), static_cast<int>(std::round(PHONE_HEIGHT * density))) {
    AppUtils::init(&host.stage(), &host.stage());
    host.stage().setColor(0x2A1D14);
    viewer = host.stage().addChild(std::make_shared<PageViewer>());
    viewer->setWidth(host.stage().stageWidth());
    viewer->setHeight(host.stage().stageHeight());
}

PageScene::~PageScene() {
    // The pages are disposed of while the viewer is still on the stage and the host still exists.
    for (const auto& page : viewer->pages())
        page->dispose();
    viewer->removeFromParent();
}

void PageScene::addAndRun(const std::shared_ptr<AbstractPage>& page, double ms) {
    const bool first = viewer->pages().empty();
    viewer->addPage(page);
    // A later page may need some frames before its slide begins, and those must not count towards
    // ms. The wait ends after 60 frames even if nothing moves.
    for (int i = 0; i < 60 && !first && !viewer->isMoving(); ++i)
        host.advance(HeadlessHost::FRAME_MS);
    host.advance(ms);
}

QPointF PageScene::centreOf(const DisplayObject& node) {
    return node.localToGlobal(QPointF(node.width() / 2, node.height() / 2));
}

} // namespace tessaru::gallery
