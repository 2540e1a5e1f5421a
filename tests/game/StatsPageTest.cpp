/*
 * Checks what the statistics page says about a profile, and the pages reached from it: the kana
 * chart and a kana's card with its drawing pad. StatsPage::describe turns a profile into lines of
 * text, so figures can be tested without a screen. The page tests put real pages on the viewer,
 * let them settle with host->advance and tap at places turned into stage coordinates. Clock,
 * profile and page stack are shared state, so the order in which a test changes them matters. A
 * page's text arrives some frames after the page is made, not at once.
 */
#include "GameScreensFixture.h"

#include "display/TextLine.h"
#include "game/DrawingPad.h"
#include "game/KanaCardPage.h"
#include "game/KanaChartPage.h"
#include "game/KanaTableSprite.h"
#include "game/StatsPage.h"
#include "model/RecordFields.h"
#include "ui/KanaStrokesSprite.h"
#include "ui/ScrollView.h"

#include <QJsonArray>
#include <QJsonObject>

#include <QTextLayout>

#include <functional>

namespace tessaru {
namespace {

using testing_game::GameScreensTest;

// Doubles, because spans in milliseconds soon outgrow 32 bits: the 97 days used below are about
// 8.38e9 ms.
constexpr double kHourMs = 3600000.0;
constexpr double kDayMs = 24 * kHourMs;

// The text a rich text node shows (its markup resolved), lines joined by "\n".
QString shownText(const TextSprite& sprite) {
    // The first line's layout holds the whole node's text, with U+2028 between its lines, so the
    // other lines need no visit. A node without lines gives an empty string.
    QString text = sprite.lines().empty() ? QString() : sprite.lines().front()->layout()->text();
    return text.replace(QChar::LineSeparator, QLatin1Char('\n'));
}

// The wall-clock milliseconds of a local date and time.
double localMs(int year, int month, int day, int hour, int minute) {
    // A QDateTime without a zone takes the system's, and the text under test has to be read back
    // in that same zone for the expected hours to match.
    return static_cast<double>(QDateTime(QDate(year, month, day), QTime(hour, minute)).toMSecsSinceEpoch());
}

// A page under the statistics, as the game page is.
class PageBelow : public AbstractPage {};

class StatsPageTest : public GameScreensTest {
protected:
    // The description lines of the current profile.
    static QStringList describedLines(LearningProfile& profile) {
        return StatsPage::describe(profile).split(QLatin1Char('\n'));
    }
};

TEST_F(StatsPageTest, PlaceholdersFromTheProfile) {
    struct Case {
        const char* name;
        std::function<void(LearningProfile&)> setUp;
        QStringList lines; // each is a line of the description
    };
    // The lines given are a part of the description. Where a figure has no base it shows a
    // fallback, not a failed division: 0.0% with no eligible character or no pick, and - for a
    // moment or a duration not yet there.
    const Case cases[] = {
        {"no eligible characters",
         [](LearningProfile& p) { p.alphabets.clear(); },
         {"Characters learned: 0 of 0 (0.0%)", "Learning retention: 0.0%"}},
        {"no pick", [](LearningProfile&) {}, {"Right answers: 0", "Wrong answers: 0", "Accuracy: 0.0%"}},
        {"3 right, 1 wrong",
         [](LearningProfile& p) {
             p.statistics.pickRight = 3;
             p.statistics.pickWrong = 1;
         },
         {"Right answers: 3", "Wrong answers: 1", "Accuracy: 75.0%"}},
        {"never played",
         [](LearningProfile&) {},
         {"First played: -", "Completed: -", "Time to complete: -", "Total play time: -"}},
        {"1 h 2 min 5 s of play",
         [](LearningProfile& p) {
             // 3600000 + 120000 + 5000 + 999 ms: the 999 must be cut off, not rounded up to a
             // sixth second.
             p.statistics.playTime = static_cast<int32_t>(kHourMs + 2 * 60000 + 5000 + 999);
             p.statistics.finishedPlayTime = 59000;
         },
         {"Time to complete: 0 h 0 min 59 s", "Total play time: 1 h 2 min 5 s"}},
        {"completed, grades decayed since",
         [](LearningProfile& p) {
             // Last played 90 days past the grace week: half a grade lost.
             const double played = testing_game::kNow - 97 * kDayMs;
             // Records are written by hand because their date lies in the past. Seven right
             // answers make a full grade, and 97 days are 7 of grace and 90 of decay, which halve
             // it: retention falls to 50.0% while the learned count stays at 111.
             for (const auto& character : p.getEligibleCharacters()) {
                 QJsonObject record{{"characterId", character->id()},
                                    {"answers", QJsonArray{true, true, true, true, true, true, true}},
                                    {"lastTimePlayed", RecordFields::toInt32(played)},
                                    {"lastTimePlayedMs", played}};
                 p.proficiencies.append(CharacterProficiency::fromObject(record));
             }
             p.hasCompleted = true;
         },
         {"Characters learned: 111 of 111 (100.0%)", "Learning retention: 50.0%"}},
        {"learning: completed characters only",
         [](LearningProfile& p) {
             const auto& eligible = p.getEligibleCharacters();
             for (int i = 0; i < 10; ++i)
                 answer(p, eligible.at(i)->id(), 7);
             // Ten characters are complete, 10 / 111 = 9.0%. The eleventh has 6 right and 1 wrong,
             // so it adds 6 / 7 to the retention but nothing to the learned count: 10.857 / 111 =
             // 9.8%.
             answer(p, eligible.at(10)->id(), 6, 1);
         },
         {"Characters learned: 10 of 111 (9.0%)", "Learning retention: 9.8%"}},
        {"default groups leave out the historical ones",
         [](LearningProfile&) {},
         {"Groups left out: Historical/obsolete characters", "System: Revised Hepburn", "Alphabets: Hiragana"}},
        {"every group included, none excluded",
         [](LearningProfile& p) {
             p.includeGroups << QStringLiteral("historical");
             p.alphabets << QStringLiteral("katakana");
         },
         {"Groups: all", "Alphabets: Hiragana, Katakana"}},
        {"every group included, two excluded",
         [](LearningProfile& p) {
             // Exclusion wins over inclusion: historical stands in both lists and is still left
             // out.
             p.includeGroups << QStringLiteral("historical");
             p.excludeGroups = {QStringLiteral("yoon"), QStringLiteral("historical")};
         },
         {"Groups left out: Yōon (compound characters), Historical/obsolete characters"}},
        {"writing",
         [](LearningProfile& p) { p.method = QString(LearningProfile::METHOD_WRITE); },
         {"Profile: Aiko <small>(Write)</small>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto profile = useProfile();
        c.setUp(*profile);
        const QStringList lines = describedLines(*profile);
        for (const QString& line : c.lines)
            EXPECT_TRUE(lines.contains(line)) << line.toStdString() << "\n" << lines.join('\n').toStdString();
        // A placeholder such as [[method]] left in the text would mean a value that was not filled
        // in.
        EXPECT_FALSE(lines.join('\n').contains(QStringLiteral("[["))) << lines.join('\n').toStdString();
    }
}

TEST_F(StatsPageTest, ReviewsShowUnderSpacedReviewOnly) {
    auto profile = useProfile();
    EXPECT_FALSE(StatsPage::describe(*profile).contains(QStringLiteral("Review")));

    profile->spacedReview = true;
    const QString first = profile->getEligibleCharacters().front()->id();
    const QString second = profile->getEligibleCharacters().back()->id();
    const auto lines = [&] { return describedLines(*profile); };
    EXPECT_TRUE(lines().contains(QStringLiteral("Reviews due now: 0")));
    EXPECT_TRUE(lines().contains(QStringLiteral("Next review: -")));

    // Taught now: due in two minutes.
    profile->markCharacterTaught(first);
    const QString soon = StatsPage::dateTimeText(Clock::wallMs() + 2 * 60000.0);
    EXPECT_TRUE(lines().contains(QStringLiteral("Next review: %1 <small>(in 0 h 2 min)</small>").arg(soon)))
        << lines().join('\n').toStdString();

    // Three hours on, the first character is long past its two minutes and counts as due. The
    // second is taught after the move, so it is not due yet and the count is 1, not 2; a review
    // already waiting makes the next one now.
    Clock::setWallMs(Clock::wallMs() + 3 * kHourMs);
    profile->markCharacterTaught(second);
    EXPECT_TRUE(lines().contains(QStringLiteral("Reviews due now: 1")));
    EXPECT_TRUE(lines().contains(QStringLiteral("Next review: now")));
    EXPECT_FALSE(lines().join('\n').contains(QStringLiteral("[[")));
}

TEST_F(StatsPageTest, NamesShowAsTyped) {
    // These names look like placeholders, markup, entities and text references. A second pass of
    // filling would swap [[method]] in a name for the method itself, and unescaped markup would
    // vanish from the screen, so the check reads the resolved text and not its source.
    const char* const names[] = {"[[method]]", "<b>&amp;", "[[total]] & <a href='x'>y</a>", "${pages/stats/title}"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        useProfile(QString::fromUtf8(name));
        auto page = AbstractPage::make<StatsPage>();
        viewer->addPage(page);
        host->advance(SETTLE_MS);
        EXPECT_TRUE(shownText(*page->description()).startsWith(QStringLiteral("Profile: %1 (Read)\n").arg(name)))
            << shownText(*page->description()).toStdString();
        viewer->goBack();
        host->advance(SETTLE_MS);
    }
}

TEST_F(StatsPageTest, MomentsOnATwelveHourClock) {
    struct Case {
        int hour;
        int minute;
        const char* text;
    };
    // Hour 0 and hour 12 both read as 12, with AM and PM; 13 becomes 1 without a leading zero,
    // while minutes keep theirs.
    const Case cases[] = {
        {0, 5, "12:05 AM"}, {11, 59, "11:59 AM"}, {12, 30, "12:30 PM"}, {13, 7, "1:07 PM"}, {23, 0, "11:00 PM"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StatsPage::timeText(QTime(c.hour, c.minute)), c.text);
        const QString moment = StatsPage::dateTimeText(localMs(2023, 11, 14, c.hour, c.minute));
        EXPECT_TRUE(moment.endsWith(QStringLiteral(" at ") + c.text)) << moment.toStdString();
        // 14 occurs in none of the five times, so a match must come from the date.
        EXPECT_TRUE(moment.contains(QStringLiteral("14"))) << moment.toStdString();
    }
    // 0 stands for a moment that has not happened, not for a date in 1970.
    EXPECT_EQ(StatsPage::dateTimeText(0), "-");
}

TEST_F(StatsPageTest, TheRightButtonOpensTheKanaChartWhoseCellsOpenACard) {
    useProfile();
    viewer->addPage(AbstractPage::make<PageBelow>());
    host->advance(SETTLE_MS);
    viewer->addPage(AbstractPage::make<StatsPage>());
    host->advance(SETTLE_MS);
    // The cast is unchecked and relies on the statistics page having just been put on top of the
    // stack. Positions are read after the page has settled, since a sliding page would put the
    // button elsewhere.
    const auto& chartButton = static_cast<AbstractInfoPage*>(viewer->pages().back().get())->footer()->buttonRight();
    QPointF centre = chartButton->localToGlobal(QPointF(chartButton->width() / 2, chartButton->height() / 2));
    host->tap(centre.x(), centre.y());
    host->advance(SETTLE_MS);
    auto* chart = dynamic_cast<KanaChartPage*>(viewer->pages().back().get());
    ASSERT_TRUE(chart);
    ASSERT_FALSE(chart->tables().empty());
    const auto& table = chart->tables().front();
    centre = table->localToGlobal(table->cellRect(0).center());
    host->tap(centre.x(), centre.y());
    host->advance(SETTLE_MS);
    auto* card = dynamic_cast<KanaCardPage*>(viewer->pages().back().get());
    ASSERT_TRUE(card);
    EXPECT_EQ(card->symbol(), table->table().cells[0]->symbol);
    host->advance(5000);
    EXPECT_EQ(card->strokes()->progress(), double(card->strokes()->strokeCount())); // drawn in full by now
}

// On the narrowest phone, at one and three times density, the chart's legend, titles and tables
// keep within the page's margins.
TEST_F(StatsPageTest, TheKanaChartFitsPhonesFrom320UnitsWide) {
    for (double density : {1.0, 3.0}) {
        SCOPED_TRACE(density);
        makeScreen(int(320 * density), int(568 * density), density);
        auto profile = useProfile();
        profile->spacedReview = true;
        profile->alphabets = {QStringLiteral("hiragana"), QStringLiteral("katakana")};
        auto chart = AbstractPage::make<KanaChartPage>();
        viewer->addPage(chart);
        host->advance(SETTLE_MS);
        grab(QStringLiteral("kana-chart-320-%1x").arg(density));
        const double right = chart->width() - AbstractInfoPage::PADDING_EXTERNAL_H() + 0.5;
        // Two alphabets by four groups. It is an assertion because with fewer tables the margin
        // checks below would pass on too little.
        ASSERT_EQ(chart->tables().size(), 8u);
        std::vector<const DisplayObject*> nodes{chart->legend().get()};
        for (const auto& t : chart->tables())
            nodes.push_back(t.get());
        for (const auto& t : chart->titles())
            nodes.push_back(t.get());
        for (const DisplayObject* node : nodes) {
            const QRectF bounds = node->getBounds(chart.get());
            EXPECT_GE(bounds.left(), AbstractInfoPage::PADDING_EXTERNAL_H() - 0.5);
            EXPECT_LE(bounds.right(), right);
        }
        EXPECT_TRUE(chart->scrollView()->canScroll());
    }
}

// A finger on the card's pad: strokes pressed, moved and lifted on the screen are judged in order.
TEST_F(StatsPageTest, AFingerDrawsOnTheCardsPad) {
    useProfile();
    viewer->addPage(AbstractPage::make<PageBelow>());
    host->advance(SETTLE_MS);
    auto card = AbstractPage::make<KanaCardPage>(QStringLiteral("ソ"));
    viewer->addPage(card);
    host->advance(SETTLE_MS);
    card->startDrawing();
    const DrawingPad& pad = *card->pad();
    // Draws along the expected stroke's own sampled points. toLocal maps them from the drawing to
    // the pad and localToGlobal from there to the stage; reversed runs the same path from end to
    // start.
    const auto stroke = [&](std::size_t index, bool reversed) {
        std::vector<QPointF> points = pad.strokes()->drawing().strokes[index].sample(20);
        if (reversed)
            std::reverse(points.begin(), points.end());
        const auto at = [&](QPointF p) { return pad.localToGlobal(pad.toLocal(p)); };
        host->press(at(points.front()).x(), at(points.front()).y());
        for (const QPointF& p : points) {
            host->move(at(p).x(), at(p).y());
            host->advance(16);
        }
        host->release(at(points.back()).x(), at(points.back()).y());
        host->advance(16);
    };
    stroke(0, false);
    EXPECT_EQ(pad.lastVerdict(), StrokeVerdict::Right);
    stroke(1, true); // ン's rising stroke: ソ's falls
    EXPECT_EQ(pad.lastVerdict(), StrokeVerdict::WrongDirection);
    // A wrong stroke still counts as made, so the second one ends the attempt: finished, not
    // right, with one wrong stroke.
    ASSERT_TRUE(pad.isFinished());
    EXPECT_FALSE(pad.isRight());
    EXPECT_EQ(pad.attempt()->wrongStrokes(), 1);
    // The stroke as drawn fades; the expected one draws itself in red.
    EXPECT_FALSE(pad.fadingStroke()->graphics().isEmpty());
    EXPECT_GT(pad.fadingStroke()->alpha(), 0.5);
    host->advance(1000);
    EXPECT_EQ(pad.fadingStroke()->alpha(), 0.0);
    EXPECT_EQ(pad.strokes()->strokeFraction(1), 1.0);
}

TEST_F(StatsPageTest, PageShowsTheDescriptionAndGoesBackToTheGame) {
    auto profile = useProfile();
    profile->statistics.firstPlayTime = localMs(2023, 11, 2, 0, 5);
    viewer->addPage(AbstractPage::make<PageBelow>());
    host->advance(SETTLE_MS);
    auto page = AbstractPage::make<StatsPage>();
    viewer->addPage(page);
    host->advance(SETTLE_MS);

    EXPECT_EQ(page->header()->captionField()->text(), "Statistics");
    EXPECT_EQ(page->description()->text(), StatsPage::describe(*profile));
    EXPECT_EQ(page->description()->scale(), 0.85);
    EXPECT_EQ(page->footer()->buttonRight()->enabled(), 1.0); // the kana chart
    EXPECT_EQ(page->footer()->buttonLeft()->enabled(), 1.0);

    const auto& back = page->footer()->buttonLeft();
    const QPointF centre = back->localToGlobal(QPointF(back->width() / 2, back->height() / 2));
    host->tap(centre.x(), centre.y());
    // The second tap comes before a frame has passed since the first. It must not go back once
    // more, or the page below would go too.
    host->tap(centre.x(), centre.y());
    host->advance(SETTLE_MS);
    ASSERT_EQ(viewer->pages().size(), 1u);
    EXPECT_EQ(viewer->pages().front()->className(), "PageBelow");
}

TEST_F(StatsPageTest, TheTextComesWhileThePageSlidesInAndNotAfterItIsGone) {
    auto profile = useProfile();
    viewer->addPage(AbstractPage::make<PageBelow>());
    host->advance(SETTLE_MS);
    auto page = AbstractPage::make<StatsPage>();
    viewer->addPage(page);
    // Three frames fall within the slide, which isMoving confirms, so the text cannot have waited
    // for the page to arrive.
    host->advance(3 * HeadlessHost::FRAME_MS);
    EXPECT_TRUE(viewer->isMoving());
    EXPECT_EQ(page->description()->text(), StatsPage::describe(*profile));

    // Pages that go before their text's frame take the request along.
    auto disposed = AbstractPage::make<StatsPage>();
    disposed->dispose();
    // This page is destroyed at once, so its pending request must not reach it; the disposed one
    // is kept alive to show that its text stays empty.
    AbstractPage::make<StatsPage>().reset();
    host->advance(3 * HeadlessHost::FRAME_MS);
    EXPECT_TRUE(disposed->description()->text().isEmpty());
}

TEST_F(StatsPageTest, PicturesAtOneAndThreeTimesDensity) {
    for (const Shot& shot : phoneShots(QStringLiteral("stats"))) {
        makeScreen(shot);
        auto profile = useProfile(QStringLiteral("Aiko & <Ken>"));
        const auto& eligible = profile->getEligibleCharacters();
        // 23 learned characters and 8 with 4 right and 2 wrong give figures between the extremes,
        // and the name brings in characters that mean something in markup.
        for (int i = 0; i < 23; ++i)
            answer(*profile, eligible.at(i)->id(), 7);
        for (int i = 23; i < 31; ++i)
            answer(*profile, eligible.at(i)->id(), 4, 2);
        profile->statistics.pickRight = 212;
        profile->statistics.pickWrong = 37;
        profile->statistics.playTime = static_cast<int32_t>(kHourMs + 2 * 60000 + 5000);
        profile->statistics.firstPlayTime = localMs(2023, 11, 2, 12, 30);
        auto page = AbstractPage::make<StatsPage>();
        viewer->addPage(page);
        host->advance(SETTLE_MS);
        grab(shot.name);
        // The whole text lies between the bars.
        const QRectF text = page->description()->getBounds(nullptr);
        // With the page settled, bounds on the stage compare directly with the header's height and
        // the footer's y.
        EXPECT_GT(text.top(), page->header()->height());
        EXPECT_LT(text.bottom(), page->footer()->y());
    }
}

} // namespace
} // namespace tessaru
