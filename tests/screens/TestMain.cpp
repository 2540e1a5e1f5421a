#include "foundation/StringList.h"
#include "foundation/XMLUtils.h"
#include "platform/FontRegistry.h"

#include <QFile>
#include <QGuiApplication>

#include <gtest/gtest.h>

// Screens draw text, SVG icons and pictures: they need a GUI application (offscreen), the fonts and
// the interface texts.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    tessaru::FontRegistry::registerFonts(QStringLiteral(TESSARU_ASSETS_DIR "/fonts"));
    QFile strings(QStringLiteral(TESSARU_ASSETS_DIR "/data/strings.xml"));
    QDomDocument document;
    if (strings.open(QIODevice::ReadOnly) && tessaru::XMLUtils::parseDocument(strings.readAll(), document))
        tessaru::StringList::getList().setFromXML(document);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
