// The one main of the test suites. What a suite needs before its tests run is chosen in its
// tessaru_add_test call (tests/CMakeLists.txt): a GUI application on the offscreen platform (text
// layout, SVG and image formats need one), the application's fonts, the interface texts.

#if TESSARU_TEST_FONTS
#include "platform/FontRegistry.h"
#endif
#if TESSARU_TEST_STRINGS
#include "foundation/StringList.h"
#include "foundation/XMLUtils.h"

#include <QDomDocument>
#include <QFile>
#endif

#include <QGuiApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
#if TESSARU_TEST_GUI
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
#endif
#if TESSARU_TEST_FONTS
    tessaru::FontRegistry::registerFonts(QStringLiteral(TESSARU_ASSETS_DIR "/fonts"));
#endif
#if TESSARU_TEST_STRINGS
    QFile strings(QStringLiteral(TESSARU_ASSETS_DIR "/data/strings.xml"));
    QDomDocument document;
    if (strings.open(QIODevice::ReadOnly) && tessaru::XMLUtils::parseDocument(strings.readAll(), document))
        tessaru::StringList::getList().setFromXML(document);
#endif
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
