#pragma once

#include "display/Sprite.h"
#include "foundation/ConsoleScreenSink.h"

#include <QString>

#include <deque>
#include <memory>

namespace tessaru {

class Stage;
class Box;
class TextSprite;

// The on-screen log panel: black DroidSans text, 10 units high, word-wrapped on white, covering the
// whole stage above every other node and transparent to the pointer. create() installs it as the
// console's screen sink; the console opens it (adds it on top of the stage) while useScreen is on,
// and each logged line scrolls it to its last line. The stage must outlive the panel. While open the
// stage holds it too; the destructor uninstalls it from the console.
class ConsolePanel : public Sprite, public ConsoleScreenSink {
    struct Private {};

public:
    static constexpr double FONT_SIZE = 10.0;
    // Room between the text and the screen edges.
    static constexpr double GUTTER = 2.0;
    // The panel keeps the latest lines only, each cut to a bounded length.
    static constexpr int MAX_LINES = 300;
    static constexpr int MAX_LINE_LENGTH = 2000;

    [[nodiscard]] static std::shared_ptr<ConsolePanel> create(Stage& stage);
    ConsolePanel(Private, Stage& stage);
    ~ConsolePanel() override;

    void openPanel() override;
    // Removes the panel from the stage and forgets its lines, so the next opening starts empty.
    void closePanel() override;
    void appendLine(const QString& line) override;

    [[nodiscard]] bool isOpen() const { return stage() != nullptr; }
    // The kept lines, oldest first.
    [[nodiscard]] const std::deque<QString>& lines() const { return m_lines; }
    [[nodiscard]] const std::shared_ptr<TextSprite>& textField() const { return m_text; }
    [[nodiscard]] const std::shared_ptr<Box>& background() const { return m_background; }

protected:
    void onAddedToStage() override;
    void onRemovedFromStage() override;

private:
    void fitToStage(Stage& stage);
    void bringToTop();
    // Lays out the tail of the kept lines that fills the panel, its last line at the bottom.
    void redraw();

    Stage* m_stage;
    std::shared_ptr<Box> m_background;
    std::shared_ptr<TextSprite> m_text;
    std::deque<QString> m_lines;
    double m_panelWidth{0.0};
    double m_panelHeight{0.0};
};

} // namespace tessaru
