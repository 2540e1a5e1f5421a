/*
 * Builds the page of form controls as a single column of headed sections. A running y carries the
 * layout: each section starts where the last one ended and adds its own height and margins, so a
 * section can be inserted without moving the others by hand. Controls get their width and text
 * before their height is read, because the next position depends on it. The final y becomes both
 * the background's height and the height of the returned page.
 */
#include "GalleryKit.h"

#include "ui/CheckBox.h"
#include "ui/FormButton.h"
#include "ui/ImageLibrary.h"
#include "ui/OptionButton.h"
#include "ui/RoundedBox.h"
#include "ui/Slider.h"
#include "ui/StageInputField.h"
#include "ui/StyledTextSprite.h"
#include "ui/TextSpriteAlign.h"

#include <cmath>

namespace tessaru::gallery {

namespace {
// Being other than pure white, this colour also keeps addHeading from giving the headings a drop
// shadow.
constexpr uint32_t INK = 0x3B2A1E;

// A column of controls: each placed at (x, y) and followed by a gap; returns the y below.
template <class T>
double stack(Sprite& parent, const std::vector<std::shared_ptr<T>>& controls, double x, double y, double gap) {
    for (const auto& c : controls) {
        parent.addChild(c);
        c->setPosition(x, y);
        y += c->height() + gap;
    }
    // The result includes the gap after the last control: two controls 20 high from y = 100 with a
    // gap of 12 end at 164, not 152.
    return y;
}
} // namespace

Page buildForms(double width) {
    const double d = density();
    // The margin is rounded to a whole pixel, and the other spacings on the page are mostly
    // multiples of it.
    const double m = std::round(16 * d);
    auto page = std::make_shared<Sprite>();
    double y = m;

    y += addHeading(*page, QStringLiteral("Check boxes"), m, y, INK, width - 2 * m) + m;
    auto hiragana = std::make_shared<CheckBox>(QStringLiteral("Hiragana"), QStringLiteral("hiragana"));
    hiragana->setSelected(true);
    auto katakana = std::make_shared<CheckBox>(QStringLiteral("Katakana"), QStringLiteral("katakana"));
    auto pressed = std::make_shared<CheckBox>(QStringLiteral("Pressed: the highlight stands out"));
    keepPressed(*pressed);
    auto disabled = std::make_shared<CheckBox>(QStringLiteral("Disabled <small>(checked)</small>"));
    disabled->setSelected(true);
    disabled->setEnabled(0);
    // The type is spelled out because the compiler can't deduce T from a braced list. The returned
    // y already holds one gap, so only half a margin is added.
    y = stack<CheckBox>(*page, {hiragana, katakana, pressed, disabled}, m, y, 12 * d) + m / 2;

    y += addHeading(*page, QStringLiteral("Option buttons"), m, y, INK, width - 2 * m) + m;
    // The top of the first group is kept because y moves on before the second group is placed
    // beside it.
    const double groupTop = y;
    // Each group gets a parent sprite of its own. The parents stay at the origin, so the positions
    // passed to stack are still page coordinates.
    auto systems = page->addChild(std::make_shared<Sprite>());
    auto hepburn = std::make_shared<OptionButton>(QStringLiteral("Revised Hepburn"), QStringLiteral("hepburn"));
    hepburn->setSelected(true);
    auto nihon = std::make_shared<OptionButton>(QStringLiteral("Nihon-shiki"), QStringLiteral("nihon"));
    auto kunrei = std::make_shared<OptionButton>(QStringLiteral("Kunrei-shiki"), QStringLiteral("kunrei"));
    y = stack<OptionButton>(*systems, {hepburn, nihon, kunrei}, m, y, 12 * d);
    auto methods = page->addChild(std::make_shared<Sprite>());
    auto read = std::make_shared<OptionButton>(QStringLiteral("Read"), QStringLiteral("read"), "method");
    auto write = std::make_shared<OptionButton>(QStringLiteral("Write"), QStringLiteral("write"), "method");
    write->setSelected(true);
    auto off = std::make_shared<OptionButton>(QStringLiteral("Disabled"), QString(), "method");
    off->setEnabled(0);
    // The returned y is dropped: the section's height comes from the first column alone, so this
    // one should not grow taller than it. On a 360 pixel page it starts at x = 216.
    stack<OptionButton>(*methods, {read, write, off}, width * 0.6, groupTop, 12 * d);
    y += m / 2;

    y += addHeading(*page, QStringLiteral("Input field"), m, y, INK, width - 2 * m) + m;
    auto field = page->addChild(std::make_shared<StageInputField>());
    field->setPosition(m, y);
    field->setWidth(width - 2 * m);
    field->setAlign(TextSpriteAlign::Center);
    field->setText(QStringLiteral("Kana learner"));
    field->unfreeze();
    y += field->height() + m;

    y += addHeading(*page, QStringLiteral("Slider"), m, y, INK, width - 2 * m) + m;
    auto slider = page->addChild(std::make_shared<Slider>());
    slider->setPosition(m, y);
    slider->setWidth(width - 2 * m);
    slider->setHeight(std::round(8 * d));
    slider->setBackgroundColor(0xD8C6A5);
    slider->setPickerColor(0x8A5A2B);
    slider->setPickerScale(0.18);
    // With one argument this is the slider's own position, not the place on the page that the
    // two-argument call set above.
    slider->setPosition(0.35);
    y += slider->height() + m * 1.5;

    y += addHeading(*page, QStringLiteral("Styled text"), m, y, INK, width - 2 * m) + m;
    auto text = page->addChild(std::make_shared<StyledTextSprite>());
    // The width comes before the text's height is read below, since wrapping decides how many
    // lines there are.
    text->setWidth(width - 2 * m);
    text->setText(QStringLiteral("Body text in the house style, with a "
                                 "<a href=\"https://example.org/tessaru?about=1&lang=en\">link to tap</a> and "
                                 "<small>a smaller note after it</small>."));
    text->setPosition(m, y);
    text->setOpensLinks(true);
    y += text->height() + m;

    y += addHeading(*page, QStringLiteral("Shadowed box"), m, y, INK, width - 2 * m) + m;
    // The height of 10 is provisional; the real one is set once the message and buttons have been
    // measured. The box is added before them so that it is drawn underneath.
    auto box = page->addChild(std::make_shared<RoundedBox>(width - 2 * m, 10, 0xFFFDF7, 10 * d));
    box->setPosition(m, y);
    DropShadowFilter shadow;
    shadow.distance = 3 * d;
    shadow.angle = 90;
    shadow.alpha = 0.35;
    shadow.blurX = shadow.blurY = 12 * d;
    box->setFilters({shadow});
    auto message = page->addChild(std::make_shared<StyledTextSprite>());
    message->setWidth(width - 4 * m);
    message->setText(QStringLiteral("Delete the profile <small>(all of its progress)</small>?"));
    message->setPosition(2 * m, y + m);
    auto yes = page->addChild(std::make_shared<FormButton>(QStringLiteral("Delete")));
    auto no = page->addChild(std::make_shared<FormButton>(QStringLiteral("Cancel")));
    const double buttonsY = y + m + message->height() + m / 2;
    // Five margins are taken off: two outside the box, two inside it and one between the buttons.
    // With a width of 360 and a margin of 16, each button is 140 wide, at x = 32 and x = 188, and
    // the second ends at 328, one margin inside the box's edge at 344.
    const double buttonWidth = (width - 5 * m) / 2;
    yes->setWidth(buttonWidth);
    no->setWidth(buttonWidth);
    yes->setPosition(2 * m, buttonsY);
    no->setPosition(3 * m + buttonWidth, buttonsY);
    // Subtracting y turns the page coordinate of the bottom edge into a height. A margin of 16, a
    // message 40 high and buttons 30 high give 16 + 40 + 8 + 30 + 16 = 110.
    box->setHeight(buttonsY + yes->height() + m - y);
    y += box->height() + m * 1.5;

    addBackground(*page, ImageLibrary::BACKGROUND_DIRTY_PAPER, width, y);
    return {page, y};
}

} // namespace tessaru::gallery
