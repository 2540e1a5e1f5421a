/*
 * Fills the view with a wood picture, a warning sign, a title and a text about the files that
 * failed. The constructor adds the children back to front and sets what does not depend on the
 * view's size. layout() then scales and places them, once at the end of construction and again at
 * each redraw of the width or height. The picture and the sign may be null, and the rest is laid
 * out without them.
 */
#include "StartupErrorView.h"

#include "foundation/AppUtils.h"
#include "ui/FontLibrary.h"
#include "ui/ImageLibrary.h"
#include "ui/MainMenuButton.h"
#include "ui/Picture.h"
#include "ui/SymbolLibrary.h"
#include "ui/TextSprite.h"
#include "ui/TextSpriteAlign.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace tessaru {

namespace {
// Sizes at density 1. Each is multiplied by the density scale and rounded, so the title's 34
// becomes 102 pixels at scale 3.
constexpr double ICON_UNITS = 64;
constexpr double TITLE_UNITS = 34;
constexpr double MESSAGE_UNITS = 18;
constexpr double PADDING_UNITS = 32;
} // namespace

StartupErrorView::StartupErrorView(const std::vector<LaunchData::Problem>& problems) {
    const double d = AppUtils::getScreenDensityScale();
    m_background = ImageLibrary::create(QString::fromLatin1(ImageLibrary::BACKGROUND_WOOD));
    if (m_background) {
        m_background->setSmoothing(true);
        addChild(m_background);
    }
    m_icon = SymbolLibrary::create(QString::fromLatin1(SymbolLibrary::ICON_WARNING));
    if (m_icon)
        addChild(m_icon);
    m_title = addChild(std::make_shared<TextSprite>(QString::fromLatin1(FontLibrary::HELVETICA_BOLD_CONDENSED),
                                                    std::round(TITLE_UNITS * d), 0xFFFFFF));
    m_title->setAlign(TextSpriteAlign::Center);
    m_title->setBlockAlignHorizontal(TextSpriteAlign::Center);
    m_title->setFilters({MainMenuButton::dropShadow()});
    m_title->setText(titleText());
    m_message = addChild(std::make_shared<TextSprite>(QString::fromLatin1(FontLibrary::DROID_SANS),
                                                      std::round(MESSAGE_UNITS * d), 0xF4E9DC));
    m_message->setAlign(TextSpriteAlign::Center);
    m_message->setBlockAlignHorizontal(TextSpriteAlign::Center);
    m_message->setLeading(std::round(6 * d));
    m_message->setFilters({MainMenuButton::dropShadow()});
    m_message->setText(messageText(problems));
    layout();
}

QString StartupErrorView::titleText() {
    return QStringLiteral("Tessaru cannot start");
}

// Both sentences hold one %1, filled by the arg() after the parentheses. An empty list still gives
// the advice, after a blank line.
QString StartupErrorView::messageText(const std::vector<LaunchData::Problem>& problems) {
    QStringList lines;
    for (const auto& problem : problems) {
        lines << (problem.missing ? QStringLiteral("A file the game needs is missing: %1.")
                                  : QStringLiteral("A file the game needs is damaged: %1."))
                     .arg(problem.file);
    }
    lines << QString() << QStringLiteral("Please install Tessaru again. Your saved progress is left as it was.");
    return lines.join(QLatin1Char('\n'));
}

void StartupErrorView::layout() {
    const double d = AppUtils::getScreenDensityScale();
    const double w = _width;
    const double h = _height;
    if (m_background) {
        // Covers the whole view, cropped rather than stretched out of shape.
        const double scale = std::max(w / m_background->pixelWidth(), h / m_background->pixelHeight());
        // For a 360 x 780 view and a 100 x 100 picture the factors are 3.6 and 7.8. The larger
        // wins, and the 780 wide result starts at x = -210, cropped equally on both sides.
        m_background->setScale(scale);
        m_background->setPosition((w - m_background->pixelWidth() * scale) / 2,
                                  (h - m_background->pixelHeight() * scale) / 2);
    }
    const double padding = std::round(PADDING_UNITS * d);
    // A view narrower than its two paddings would give a negative width, hence the lower limit of
    // 1.
    const double textWidth = std::max(1.0, w - 2 * padding);
    // Set before the heights are read below, since wrapping decides how tall the message is.
    m_message->setWidth(textWidth);
    // The title keeps to one line, made smaller where it is wider than the text.
    m_title->setScale(1.0);
    // Measured at scale 1, or an earlier shrink would distort the result: a title 400 wide in a
    // space of 296 gets 0.74.
    if (m_title->width() > textWidth)
        m_title->setScale(textWidth / m_title->width());
    const double iconSize = std::round(ICON_UNITS * d);
    const double gap = std::round(20 * d);
    const double total = iconSize + gap + m_title->height() + gap + m_message->height();
    // Centres the block vertically. Content too tall for the view starts at the padding, so the
    // overflow is at the bottom and the sign and title stay visible.
    double y = std::round(std::max(padding, (h - total) / 2));
    if (m_icon) {
        // Divides out the scale left by an earlier layout, so that repeated calls give the same
        // size. The two lower limits prevent a division by zero.
        const double natural = std::max(1.0, m_icon->width() / std::max(m_icon->scaleX(), 1e-9));
        m_icon->setScale(iconSize / natural);
        m_icon->setPosition(std::round((w - iconSize) / 2), y);
    }
    // The sign's space is kept even without a sign, as total counts it too.
    y += iconSize + gap;
    m_title->setPosition(std::round(w / 2), y);
    y += m_title->height() + gap;
    m_message->setPosition(std::round(w / 2), std::round(y));
}

} // namespace tessaru
