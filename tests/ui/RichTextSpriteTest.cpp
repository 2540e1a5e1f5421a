/*
 * Checks how rich text turns small markup into styled runs and links, and how those links answer
 * the pointer. The link tests lay out a sprite on a headless stage, work out a character's stage
 * point from the line layout, tap, move or press there, and compare the LINK events with the
 * addresses the host recorded. The markup tests compare the laid-out runs, and markup that cannot
 * be read is expected back as one literal run. Separate cases cover which addresses may be opened.
 */
#include "ScopedDevice.h"

#include "display/DisplayEvents.h"
#include "foundation/AppUtils.h"
#include "platform/HeadlessHost.h"
#include "platform/LinkOpener.h"
#include "ui/StyledTextSprite.h"

#include <gtest/gtest.h>

#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace tessaru {
namespace {

// A rich text that shows its runs.
class ProbeText : public StyledTextSprite {
public:
    using StyledTextSprite::StyledTextSprite;
    [[nodiscard]] const TextContent& runs() const { return laidContent(); }
};

class RichTextSpriteTest : public testing::Test {
protected:
    HeadlessHost host{600, 300};

    // Adds a new sprite at the same spot on every call. The stage keeps it alive when the caller
    // drops the returned pointer, so a loop that taps must remove the old sprite before showing
    // the next.
    std::shared_ptr<ProbeText> show(const QString& markup) {
        auto t = host.stage().addChild(std::make_shared<ProbeText>());
        t->setPosition(20, 30);
        t->setText(markup);
        return t;
    }
    // The stage point at the middle of character `index` of a one-line text.
    QPointF pointAt(const TextSprite& t, int index) const {
        // Reads the first line only, so the markup must lay out on one line and index must be
        // below the length of its text.
        const QTextLine line = t.lines().front()->line();
        const double x = (line.cursorToX(index) + line.cursorToX(index + 1)) / 2;
        // The layout's x includes the left tracking, which is subtracted to reach the line
        // object's own coordinates before they become stage coordinates.
        return t.lines().front()->localToGlobal(QPointF(x - t.format().trackingLeft, line.height() / 2));
    }
    void tapAt(QPointF p) { host.tap(p.x(), p.y()); }
};

TEST_F(RichTextSpriteTest, ALinkElementIsStyledAndATapOnItReportsItsAddress) {
    // The shown text is "Tap here now", so characters 4 to 7 belong to the link. Indexes passed to
    // pointAt count through the text without its tags.
    auto t = show(R"(Tap <a href="http://x.tessaru.app/">here</a> now)");
    const TextContent& runs = t->runs();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, "Tap ");
    EXPECT_EQ(runs[1].text, "here");
    EXPECT_EQ(runs[2].text, " now");
    EXPECT_EQ(runs[1].format.color, 0x1133FFu);
    EXPECT_EQ(runs[0].format.color, 0x111111u);
    EXPECT_EQ(runs[2].format.color, 0x111111u);

    QStringList reported;
    t->addEventListener(RichTextSpriteEvent::LINK, this, [&](const Event& e) {
        auto* sender = static_cast<RichTextSprite*>(e.target);
        reported << sender->linkEvent().href + "|" + sender->linkEvent().hrefTarget;
        // What a page does with it: open the address through the platform.
        LinkOpener::open(sender->linkEvent().href, sender->linkEvent().hrefTarget);
    });
    tapAt(pointAt(*t, 5));
    EXPECT_EQ(reported, QStringList{"http://x.tessaru.app/|"});
    EXPECT_TRUE(t->useHandCursor());
    // A second tap elsewhere in the same text reports nothing, though no move came in between.
    tapAt(pointAt(*t, 10));
    // Character 10 is the "o" of "now". The tap has to look up the link under it afresh; relying
    // on the last hover would report the old address again.
    EXPECT_EQ(reported, QStringList{"http://x.tessaru.app/|"});
    EXPECT_FALSE(t->currentLinkHref().has_value());
    EXPECT_FALSE(t->useHandCursor());
    tapAt(pointAt(*t, 1));
    EXPECT_EQ(reported.size(), 1);
    // setOpensLinks is not called here, so the one opened address comes from the listener's own
    // LinkOpener call.
    EXPECT_EQ(host.openedLinks(), QStringList{"http://x.tessaru.app/"});
}

TEST_F(RichTextSpriteTest, MovingOverALinkShowsTheHandAndLeavingKeepsTheLink) {
    auto t = show(R"(Go <a href="http://a.tessaru.app/" target="_blank">there</a>)");
    const QPointF onLink = pointAt(*t, 4);
    host.move(onLink.x(), onLink.y());
    EXPECT_EQ(t->currentLinkHref(), QString("http://a.tessaru.app/"));
    EXPECT_EQ(t->currentLinkTarget(), QString("_blank"));
    EXPECT_EQ(host.stage().cursorShape(), Qt::PointingHandCursor);
    // Between the lines' characters and outside the text: nothing changes.
    host.move(5, 5);
    // The point (5, 5) lies outside the sprite, which starts at (20, 30). The last link stays
    // readable after the pointer has left, and only the cursor goes back.
    EXPECT_EQ(t->currentLinkHref(), QString("http://a.tessaru.app/"));
    EXPECT_EQ(host.stage().cursorShape(), Qt::ArrowCursor);

    int links = 0;
    t->addEventListener(RichTextSpriteEvent::LINK, this, [&](const Event&) { ++links; });
    // The sprite now opens the address itself and the listener merely counts, so one tap must give
    // one event and one opened address.
    t->setOpensLinks(true);
    tapAt(onLink);
    EXPECT_EQ(links, 1);
    EXPECT_EQ(t->linkEvent().hrefTarget, "_blank");
    EXPECT_EQ(host.openedLinks(), QStringList{"http://a.tessaru.app/"});
}

TEST_F(RichTextSpriteTest, AHeldLinkShowsATintOverItsWordsUntilTheRelease) {
    auto t = show(R"(Tap <a href="http://x.tessaru.app/">here</a> now)");
    const QPointF onLink = pointAt(*t, 5);
    host.press(onLink.x(), onLink.y());
    ASSERT_NE(t->pressedLink(), nullptr);
    // The tint covers the link's word and not the plain words beside it.
    const QRectF tint = t->pressedLink()->getBounds(&host.stage());
    // Characters 4 and 7 are the first and last of "here"; 2 and 9 are the "p" of "Tap" and the
    // "n" of "now".
    EXPECT_TRUE(tint.contains(pointAt(*t, 4)) && tint.contains(pointAt(*t, 7)));
    EXPECT_FALSE(tint.contains(pointAt(*t, 2)));
    EXPECT_FALSE(tint.contains(pointAt(*t, 9)));
    // Released elsewhere: the tint goes and nothing is reported.
    int links = 0;
    t->addEventListener(RichTextSpriteEvent::LINK, this, [&](const Event&) { ++links; });
    host.move(500, 250);
    host.release(500, 250);
    EXPECT_EQ(t->pressedLink(), nullptr);
    EXPECT_EQ(links, 0);
    // A press on plain text tints nothing.
    host.press(pointAt(*t, 1).x(), pointAt(*t, 1).y());
    EXPECT_EQ(t->pressedLink(), nullptr);
    host.release(pointAt(*t, 1).x(), pointAt(*t, 1).y());
    // The stage holds the sprite beyond this scope, so the listener that refers to the local
    // counter is taken off first.
    t->removeEventListeners(this);
}

TEST(LinkOpenerTest, RefusesAddressesThatAreNotAbsoluteAndReportsAHandlerThatFails) {
    struct Case {
        const char* url;
        bool opens;
    };
    const Case cases[] = {{"https://tessaru.app/a?b=1&c=2", true},
                          {"mailto:someone@tessaru.app", true},
                          {"not a url", false},
                          {"/relative/path", false},
                          {"", false}};
    // An accepting handler makes the result depend on the address check alone.
    LinkOpener::setHandler([](const QString&, const QString&) { return true; });
    for (const Case& c : cases)
        EXPECT_EQ(LinkOpener::open(QString::fromLatin1(c.url)), c.opens) << c.url;
    LinkOpener::setHandler([](const QString&, const QString&) { return false; });
    EXPECT_FALSE(LinkOpener::open(QStringLiteral("https://tessaru.app/")));
    // The handler is set statically and would outlast this test, so it is emptied again.
    LinkOpener::setHandler({});
}

// Addresses that only stand in for real ones are neither opened nor shown as links.
TEST_F(RichTextSpriteTest, APlaceholderAddressIsNoLink) {
    struct Case {
        const char* url;
        // True for the example domains and their subdomains, for names ending in .example or
        // .test, and for localhost. Names that merely start alike, such as examples.com and
        // example.com.au, do not match.
        bool placeholder;
    } const cases[] = {
        {"https://www.example.com/", true}, {"https://example.org/a?b=1", true}, {"http://social.example.net/x", true},
        {"https://kana.example/", true},    {"https://a.test/", true},           {"http://localhost/", true},
        {"https://tessaru.app/", false},    {"https://examples.com/", false},    {"https://example.com.au/", false},
        {"mailto:me@example.com", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const QString url = QString::fromLatin1(c.url);
        EXPECT_EQ(LinkOpener::isPlaceholder(url), c.placeholder);
        if (url.startsWith("mailto"))
            continue;
        auto t = show(QStringLiteral("<a href=\"%1\">here</a>").arg(url));
        ASSERT_EQ(t->runs().size(), 1u);
        EXPECT_EQ(t->runs()[0].data.has_value(), !c.placeholder);
        t->removeFromParent();
    }
}

// A link needs both a style named after its element and an href that is not empty. Either one
// alone gives no LINK event.
TEST_F(RichTextSpriteTest, OnlyStyledElementsWithAnAddressAreLinks) {
    struct Case {
        const char* markup;
        uint32_t color; // of the element's run
        bool link;
    };
    const Case cases[] = {
        {R"(<b href="x">bold</b>)", 0x111111, false}, // no style named b: body format, never a link
        {R"(<a>anchor</a>)", 0x1133FF, false},        // styled, no address
        {R"(<a href="">anchor</a>)", 0x1133FF, false},
        {R"(<a href="y">anchor</a>)", 0x1133FF, true},
    };
    for (const Case& c : cases) {
        auto t = show(c.markup);
        ASSERT_EQ(t->runs().size(), 1u) << c.markup;
        EXPECT_EQ(t->runs()[0].format.color, c.color) << c.markup;
        int links = 0;
        t->addEventListener(RichTextSpriteEvent::LINK, this, [&](const Event&) { ++links; });
        tapAt(pointAt(*t, 2));
        EXPECT_EQ(links, c.link ? 1 : 0) << c.markup;
        // The next sprite is shown at the same position, and this one's listener refers to a
        // counter that ends with the loop pass.
        t->removeFromParent();
    }
}

TEST_F(RichTextSpriteTest, MarkupKeepsWhiteSpaceReferencesAndLiteralAmpersands) {
    struct Case {
        QString markup;
        QStringList runs;
    };
    // White space between elements forms a run of its own, &#x41; and &#66; become "A" and "B",
    // and an ampersand that starts no known reference, as in "Q&A" or "&nbsp;", stays as typed.
    const Case cases[] = {
        {"Ann <small>(read)</small>", {"Ann ", "(read)"}},
        {"<small>a</small> <small>b</small>", {"a", " ", "b"}},
        {"one\n<small>two</small>\n", {"one\n", "two", "\n"}},
        {"Fish &amp; chips &lt;3 &#x41;&#66;", {"Fish & chips <3 AB"}},
        {R"(<a href="http://s.tessaru.app/?id=1&lang=en">Q&A</a> & more)", {"Q&A", " & more"}},
        {"Dear &nbsp;friend", {"Dear &nbsp;friend"}},
        {"<small>x <b>y</b></small>!", {"<small>x <b>y</b></small>", "!"}}, // nested: shown as markup
    };
    for (const Case& c : cases) {
        auto t = show(c.markup);
        QStringList runs;
        for (const TextRun& r : t->runs())
            runs << r.text;
        EXPECT_EQ(runs, c.runs) << c.markup.toStdString();
    }
    auto t = show(R"(<a href="http://s.tessaru.app/?id=1&lang=en">Q&A</a>)");
    // The bare "&" before lang must survive in the attribute too, or the opened address would
    // change its second parameter.
    EXPECT_EQ(t->runs()[0].data->attributes.value("href"), "http://s.tessaru.app/?id=1&lang=en");
    EXPECT_EQ(show("one\n<small>two</small>")->lines().size(), 2u);
}

// One fault in the markup turns the whole input into a plain run: no tag is dropped and no entity
// is expanded, so &e; appears as written and not as "boom".
TEST_F(RichTextSpriteTest, TextThatIsNotMarkupShowsLiterally) {
    for (const QString& markup : {QString("a < b"), QString("<small>open"), QString("x</a>"),
                                  QString("<!DOCTYPE x [<!ENTITY e \"boom\">]>&e;"), QString("<a href=x>y</a>")}) {
        auto t = show(markup);
        ASSERT_EQ(t->runs().size(), 1u) << markup.toStdString();
        EXPECT_EQ(t->runs()[0].text, markup);
        EXPECT_FALSE(t->runs()[0].data.has_value());
    }
}

TEST_F(RichTextSpriteTest, EscapedUserTextShowsAsTypedAndNeverMakesALink) {
    // The name holds tags as well as a ready-made &amp;. Escaping must turn that into &amp;amp;,
    // so that reading it back gives &amp; and not a lone ampersand.
    const QString name = R"(<a href="http://evil.example/">Bob</a> & <small>co</small> &amp;)";
    EXPECT_EQ(RichTextSprite::escape("a&b<c>d"), "a&amp;b&lt;c&gt;d");
    EXPECT_EQ(StyledTextSprite::escape(name).count('<'), 0);
    auto t = show("Delete " + StyledTextSprite::escape(name) + "?");
    ASSERT_EQ(t->runs().size(), 1u);
    EXPECT_EQ(t->runs()[0].text, "Delete " + name + "?");
    int links = 0;
    t->addEventListener(RichTextSpriteEvent::LINK, this, [&](const Event&) { ++links; });
    // After the 7 characters of "Delete " this is character 5 of the name, inside the tag that is
    // now shown as text.
    tapAt(pointAt(*t, 12));
    EXPECT_EQ(links, 0);
}

TEST_F(RichTextSpriteTest, CharactersThatXmlCannotHoldAreNeverDroppedSilently) {
    // The stream reader dropped a NUL right before a "<" and reported no error.
    const QString nul = QStringLiteral("a") + QChar(0) + QStringLiteral("<small>b</small>");
    auto t = show(nul);
    ASSERT_EQ(t->runs().size(), 1u);
    EXPECT_EQ(t->runs()[0].text, nul);
    // Escaped user text with such a character still reads as one text, the character replaced.
    const QString name = QStringLiteral("Bo") + QChar(1) + QStringLiteral("b & co") + QChar(0xFFFF);
    auto escaped = show("Delete " + StyledTextSprite::escape(name) + "?");
    ASSERT_EQ(escaped->runs().size(), 1u);
    EXPECT_EQ(escaped->runs()[0].text, QStringLiteral("Delete Bo\uFFFDb & co\uFFFD?"));
}

TEST_F(RichTextSpriteTest, StylesAreReplacedByNameAndMoveToTheEnd) {
    auto t = std::make_shared<RichTextSprite>("DroidSans", 20, 0x000000);
    t->setStyle("em", "", NAN, 0xFF0000);
    t->setStyle("big", "HelveticaBoldCondensed", 30);
    // Defining "em" again drops the red entry and appends the green one, so the order becomes
    // "big", "em".
    t->setStyle("em", "", NAN, 0x00FF00, 0.5);
    auto styles = t->getTextStyles();
    ASSERT_EQ(styles.size(), 2u);
    EXPECT_EQ(styles[0].name, "big");
    EXPECT_EQ(styles[1].name, "em");
    EXPECT_EQ(styles[1].color, 0x00FF00);

    t->setTracking(2);
    t->setText("<em>a</em><big>b</big>c");
    // Reads the formats afresh on each call, so one index can be checked before and after a style
    // change. Index 0 is the "a" in em, index 1 the "b" in big.
    auto fmt = [&](int i) { return t->lines()[0]->layout()->formats().at(i).format; };
    EXPECT_EQ(fmt(0).foreground().color(), QColor::fromRgbF(0, 1, 0, 0.5f));
    EXPECT_DOUBLE_EQ(fmt(0).font().pointSizeF(), t->format().font().pointSizeF()); // size kept
    EXPECT_DOUBLE_EQ(fmt(0).font().letterSpacing(), 2);                            // tracking inherited
    EXPECT_GT(fmt(1).font().pointSizeF(), fmt(0).font().pointSizeF());
    EXPECT_EQ(fmt(1).foreground().color(), QColor(Qt::black));

    // Shows at once without a new setText, unlike setTextStyles below.
    t->removeStyle("em");
    EXPECT_EQ(t->getTextStyles().size(), 1u);
    EXPECT_EQ(fmt(0).foreground().color(), QColor(Qt::black));
    // setTextStyles takes effect with the next layout.
    t->setTextStyles({});
    EXPECT_GT(fmt(1).font().pointSizeF(), fmt(0).font().pointSizeF());
    // New text forces a layout; with no styles left the element gets the body size in a single
    // format.
    t->setText("<big>b</big>");
    EXPECT_EQ(t->lines()[0]->layout()->formats().size(), 1);
    EXPECT_DOUBLE_EQ(fmt(0).font().pointSizeF(), t->format().font().pointSizeF());
}

TEST_F(RichTextSpriteTest, HouseStyleFollowsTheScaleAndTheDensity) {
    testing_support::ScopedDevice density{testing_support::phoneDevice(2)};
    auto t = std::make_shared<ProbeText>();
    EXPECT_DOUBLE_EQ(t->fontSize(), 22);
    EXPECT_DOUBLE_EQ(t->leading(), 5);
    EXPECT_EQ(t->fontName(), "DroidSans");
    EXPECT_EQ(t->color(), 0x111111u);
    t->setScale(StyledTextSprite::SCALE_TITLE);
    // The title scale multiplies size and leading by 1.2: 22 × 1.2 = 26.4 and 5 × 1.2 = 6. The
    // small style below is 0.9 of that size, 23.76.
    EXPECT_DOUBLE_EQ(t->fontSize(), 26.4);
    EXPECT_DOUBLE_EQ(t->leading(), 6);
    const auto styles = t->getTextStyles();
    ASSERT_EQ(styles.size(), 2u);
    EXPECT_EQ(styles[0].name, "small");
    EXPECT_NEAR(styles[0].fontSize, 23.76, 1e-9);
    EXPECT_EQ(styles[0].color, 0x111111);
    EXPECT_TRUE(std::isnan(styles[0].alpha));
    EXPECT_EQ(styles[1].name, "a");
    EXPECT_DOUBLE_EQ(styles[1].fontSize, 26.4);
    EXPECT_EQ(styles[1].color, 0x1133FF);
    EXPECT_DOUBLE_EQ(std::make_shared<StyledTextSprite>(0.85)->fontSize(), 0.85 * 22);
}

TEST_F(RichTextSpriteTest, ANodeDestroyedByItsLinkListenerIsSafe) {
    auto t = show(R"(<a href="https://x.tessaru.app/">here</a>)");
    t->setOpensLinks(true);
    // Empties the stage in the middle of the sprite's own dispatch. Once t is reset below, it is
    // the stage's reference that keeps the sprite alive until then.
    t->addEventListener(RichTextSpriteEvent::LINK, this, [&](const Event&) { host.stage().removeChildren(); });
    const QPointF p = pointAt(*t, 1);
    t.reset();
    tapAt(p);
    EXPECT_EQ(host.openedLinks(), QStringList{"https://x.tessaru.app/"});
    EXPECT_EQ(host.stage().numChildren(), 0);
}

} // namespace
} // namespace tessaru
