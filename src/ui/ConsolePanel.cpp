#include "ui/ConsolePanel.h"

#include "display/DisplayEvents.h"
#include "display/Stage.h"
#include "foundation/AppUtils.h"
#include "foundation/Console.h"
#include "ui/Box.h"
#include "ui/RenderUtils.h"
#include "ui/TextSprite.h"

#include <algorithm>
#include <cmath>

namespace tessaru {

namespace {
constexpr uint32_t kTextColor = 0x000000;
constexpr int32_t kBackgroundColor = 0xFFFFFF;
const QString kFont = QStringLiteral("DroidSans");
} // namespace

std::shared_ptr<ConsolePanel> ConsolePanel::create(Stage& stage) {
    auto panel = std::make_shared<ConsolePanel>(Private{}, stage);
    // Installed only once a shared pointer owns the panel: the console opens it at once when
    // useScreen is already on, and opening adds it to the stage.
    Console::setScreenSink(panel.get());
    return panel;
}

ConsolePanel::ConsolePanel(Private, Stage& stage)
    : m_stage(&stage), m_background(std::make_shared<Box>(0.0, 0.0, kBackgroundColor)),
      m_text(std::make_shared<TextSprite>(kFont, FONT_SIZE * AppUtils::getScreenDensityScale(), kTextColor)) {
    setMouseEnabled(false);
    setMouseChildren(false);
    addChild(m_background);
    addChild(m_text);
}

ConsolePanel::~ConsolePanel() {
    if (Console::screenSink() == this)
        Console::setScreenSink(nullptr);
    RenderUtils::removeFunctions(this);
}

void ConsolePanel::openPanel() {
    fitToStage(*m_stage);
    if (parent() == m_stage)
        bringToTop();
    else
        m_stage->addChild(shared_from_this());
    RenderUtils::addFunction(this, &ConsolePanel::redraw);
}

void ConsolePanel::closePanel() {
    // Also reached from the destructor (uninstalling closes an open panel); nothing here needs the
    // panel to be owned by a shared pointer.
    removeFromParent();
    m_lines.clear();
    m_text->setText({});
    RenderUtils::removeFunctions(this);
}

void ConsolePanel::appendLine(const QString& line) {
    if (line.size() > MAX_LINE_LENGTH)
        m_lines.push_back(line.left(MAX_LINE_LENGTH - 1) + QChar(0x2026));
    else
        m_lines.push_back(line);
    while (m_lines.size() > static_cast<size_t>(MAX_LINES))
        m_lines.pop_front();
    if (!isOpen())
        return;
    bringToTop();
    RenderUtils::addFunction(this, &ConsolePanel::redraw);
}

void ConsolePanel::onAddedToStage() {
    Sprite::onAddedToStage();
    Stage* s = stage();
    s->addEventListener(StageEvent::RESIZE, this, [this, s](const Event&) { fitToStage(*s); });
}

void ConsolePanel::onRemovedFromStage() {
    stage()->removeEventListener(StageEvent::RESIZE, this);
    Sprite::onRemovedFromStage();
}

void ConsolePanel::fitToStage(Stage& stage) {
    const double w = stage.stageWidth();
    const double h = stage.stageHeight();
    setPosition(0.0, 0.0);
    if (w == m_panelWidth && h == m_panelHeight)
        return;
    m_panelWidth = w;
    m_panelHeight = h;
    m_background->setWidth(w);
    m_background->setHeight(h);
    setScrollRect(QRectF(0.0, 0.0, w, h));
    if (isOpen()) {
        bringToTop();
        RenderUtils::addFunction(this, &ConsolePanel::redraw);
    }
}

void ConsolePanel::bringToTop() {
    DisplayObjectContainer* holder = parent();
    // Adding a child again moves it to the top.
    if (holder != nullptr && holder->getChildIndex(this) != holder->numChildren() - 1)
        holder->addChild(shared_from_this());
}

void ConsolePanel::redraw() {
    if (!isOpen())
        return;
    const double scale = AppUtils::getScreenDensityScale();
    const double fontSize = FONT_SIZE * scale;
    const double gutter = GUTTER * scale;
    m_text->setFontSize(fontSize);
    m_text->setWidth(std::max(1.0, m_panelWidth - 2.0 * gutter));

    // Every kept line takes at least one row of at least the font size, so this tail fills the
    // panel; the pointer cannot scroll back to older lines, which therefore need no layout.
    const auto rows = static_cast<size_t>(std::ceil(m_panelHeight / fontSize)) + 1;
    const size_t first = m_lines.size() > rows ? m_lines.size() - rows : 0;
    QString text;
    for (size_t i = first; i < m_lines.size(); ++i) {
        if (i > first)
            text += QLatin1Char('\n');
        text += m_lines[i];
    }
    m_text->setText(text);

    const double bottom = m_panelHeight - gutter;
    m_text->setPosition(gutter, std::min(gutter, bottom - m_text->height()));
}

} // namespace tessaru
