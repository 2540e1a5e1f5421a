#pragma once

#include "LaunchData.h"

#include "ui/ResizableSprite.h"

#include <QString>

#include <memory>
#include <vector>

namespace tessaru {

class Picture;
class TextSprite;

// What the learner sees instead of the game when a data file is missing or cannot be read: the
// game's wood background, a warning sign and a short explanation naming each file. Its texts are
// compiled in, since the strings file may be the one at fault.
class StartupErrorView : public ResizableSprite {
public:
    explicit StartupErrorView(const std::vector<LaunchData::Problem>& problems);

    [[nodiscard]] static QString titleText();
    // One line per file, then what to do.
    [[nodiscard]] static QString messageText(const std::vector<LaunchData::Problem>& problems);

    [[nodiscard]] const std::shared_ptr<TextSprite>& title() const { return m_title; }
    [[nodiscard]] const std::shared_ptr<TextSprite>& message() const { return m_message; }

protected:
    void redrawWidth() override { layout(); }
    void redrawHeight() override { layout(); }

private:
    void layout();

    std::shared_ptr<Picture> m_background;
    std::shared_ptr<DisplayObject> m_icon;
    std::shared_ptr<TextSprite> m_title;
    std::shared_ptr<TextSprite> m_message;
};

} // namespace tessaru
