/*
 * Supplies the hooks of the stage-1 start-up sequence: the data files to load, the string list
 * filled from them, the loading bar and the stage-2 class to create. The base class decides when
 * each hook runs, so the strings are read only after the data library has completed and before
 * stage 2 exists. The bar lives from createLoadingInterface to removeLoadingInterface, and the
 * hooks that may run later check for it first.
 */
#include "ApplicationFrame1.h"

#include "ApplicationConstants.h"
#include "ApplicationFrame2.h"

#include "display/Stage.h"
#include "foundation/AssetLibrary.h"
#include "foundation/AssetLoader.h"
#include "foundation/AssetType.h"
#include "foundation/Clock.h"
#include "foundation/Console.h"
#include "foundation/StringList.h"
#include "pages/StretchedImages.h"
#include "ui/ImageLibrary.h"
#include "ui/RectangleProgressBar.h"

#include <QFileInfo>

#include <algorithm>

namespace tessaru {

namespace {
constexpr const char* FRAME2_CLASS_NAME = "ApplicationFrame2";
} // namespace

// The stage draws at full quality always; there is no rendering quality to raise.
ApplicationFrame1::ApplicationFrame1() = default;

ApplicationFrame1::~ApplicationFrame1() = default;

void ApplicationFrame1::setDefaultProperties() {
    ApplicationFrame1Abstract::setDefaultProperties();
    // The class has to be registered before the base's initFrame2 asks for it by this same name.
    ApplicationFrame2Abstract::registerClass<ApplicationFrame2>(QString::fromLatin1(FRAME2_CLASS_NAME));
    _frame2ClassName = QString::fromLatin1(FRAME2_CLASS_NAME);
}

void ApplicationFrame1::initialize() {
    ApplicationFrame1Abstract::initialize();
    // Has to follow the base call, which switches this output on.
    Console::setUseJS(false);
    // The menu's wood, upright at the screen's size, is painted on a worker while the data files
    // load: the launch would otherwise wait frames for it once the menu is built.
    const int w = screen().stageWidth();
    const int h = screen().stageHeight();
    // The smaller side goes first, so a 1920 × 1080 stage prepares a 1080 × 1920 image. Without a
    // known size nothing is prepared.
    if (w > 0 && h > 0)
        StretchedImages::prepare(QString::fromLatin1(ImageLibrary::BACKGROUND_WOOD), std::min(w, h), std::max(w, h),
                                 true);
}

void ApplicationFrame1::addAssetsToDataLibrary(AssetLibrary& library) {
    library.addDynamicAsset(QString::fromLatin1(URL_SCRIPT), ApplicationConstants::NAME_XML_SCRIPT, false,
                            AssetType::XML);
    library.addDynamicAsset(QString::fromLatin1(URL_STRINGS), ApplicationConstants::NAME_XML_STRINGS, false,
                            AssetType::XML);
    // A translation is optional: it is loaded only when it is installed.
    if (QFileInfo::exists(AssetLoader::localPath(QString::fromLatin1(URL_STRINGS_LOCALIZED))))
        library.addDynamicAsset(QString::fromLatin1(URL_STRINGS_LOCALIZED),
                                ApplicationConstants::NAME_XML_STRINGS_LOCALIZED, false, AssetType::XML);
}

// Queues nothing: the hook serves as the moment when the data library is complete and its XML can
// be read.
void ApplicationFrame1::addAdditionalAssetsToDataLibrary(AssetLibrary& library) {
    (void)library;
    const AssetLibrary* data = dataLibrary();
    StringList& strings = StringList::getList();
    strings.setFromXML(data->getXML(ApplicationConstants::NAME_XML_STRINGS));
    const QDomDocument localized = data->getXML(ApplicationConstants::NAME_XML_STRINGS_LOCALIZED);
    if (!localized.isNull())
        strings.setFromXML(localized);
    strings.setCurrentLanguages({QStringLiteral("en")});
}

void ApplicationFrame1::createLoadingInterface() {
    m_preloader = addChild(std::make_shared<RectangleProgressBar>());
    m_preloader->setVisible(false);
}

void ApplicationFrame1::updateLoadingInterface() {
    // Taking the larger value keeps the bar from moving back when a phase is reported lower than
    // before.
    if (m_preloader)
        m_preloader->setAmount(std::max(getTotalLoadingPhase(), m_preloader->amount()));
}

void ApplicationFrame1::resizeLoadingInterface() {
    if (!m_preloader)
        return;
    const double width = screen().stageWidth();
    // One percent of the stage height: 1080 gives a height of 10.8, a vertical scale of 0.108 and
    // a y of 534.6, which centres the bar.
    const double height = screen().stageHeight() * 0.01;
    // The bar is 100 × 100 units: it is sized by scaling.
    m_preloader->setScaleX(width / 100.0);
    m_preloader->setScaleY(height / 100.0);
    m_preloader->setY(screen().stageHeight() / 2.0 - height / 2.0);
}

void ApplicationFrame1::removeLoadingInterface() {
    if (!m_preloader)
        return;
    m_preloader->removeFromParent();
    // With the pointer empty, later update and resize calls do nothing.
    m_preloader.reset();
}

void ApplicationFrame1::initFrame2() {
    log(QStringLiteral("Started ms = %1").arg(_timeStartedLoading));
    log(QStringLiteral("Finished ms = %1").arg(Clock::msSinceStart()));
    ApplicationFrame1Abstract::initFrame2();
}

} // namespace tessaru
