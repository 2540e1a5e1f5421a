/*
 * Builds the page that shows game pieces in their sizes, typefaces and states, as rows of labelled
 * samples. Each row is described by a small table; addRow measures it, shrinks it if needed,
 * centres it and returns the height it used, which moves the running y to the next row. The
 * background is added last, when the full height is known. Sizes come from each piece's own
 * original size times the density.
 */
#include "GalleryKit.h"

#include "game/GamePiece.h"
#include "ui/ImageLibrary.h"

#include <cmath>

namespace tessaru::gallery {

namespace {
// Pure white is also the value for which addHeading adds a drop shadow, which helps the heading
// stand out from the picture behind it.
constexpr uint32_t WHITE = 0xFFFFFF;

std::shared_ptr<const ScriptCharacter> character(const char* symbol, const char* roman, const char* alphabet) {
    auto c = std::make_shared<ScriptCharacter>();
    // The symbol and romanization may hold characters outside Latin-1, so they are read as UTF-8.
    c->symbol = QString::fromUtf8(symbol);
    c->roman = QString::fromUtf8(roman);
    c->alphabet = QString::fromLatin1(alphabet);
    return c;
}

// The rows below fill these fields by position, so changing their order means changing every
// table. Apart from the state and the label, the fields are handed on to the GamePiece
// constructor.
struct Sample {
    bool isBig;
    const char* symbol;
    const char* roman;
    bool isSymbol;
    bool alternate;
    bool show;
    // An empty string leaves the piece in its normal state.
    const char* state;
    const char* label;
};

void applyState(GamePiece& piece, const char* state) {
    // Wrapping the pointer makes the comparisons below look at the text rather than the address. A
    // name that matches none of them changes nothing.
    const QLatin1String s(state);
    if (s == QLatin1String("dimmed"))
        piece.setDimmed(1);
    else if (s == QLatin1String("wrong"))
        piece.setWrongness(1);
    else if (s == QLatin1String("right"))
        piece.setRightness(1);
    else if (s == QLatin1String("pressed"))
        keepPressed(piece);
}

// Lays out a row of pieces at y with their labels, made smaller where the row would not fit the
// width less the margins; returns the row's height.
double addRow(Sprite& page, const std::vector<Sample>& samples, double width, double y) {
    const double d = density();
    const double gap = std::round(10 * d);
    const double room = width - 2 * std::round(16 * d);
    const double gaps = gap * (static_cast<double>(samples.size()) - 1);
    // The common scale must be known before any piece is sized, so a first pass adds up the
    // natural widths using temporary pieces.
    double natural = 0;
    for (const Sample& s : samples)
        natural += GamePiece(s.isBig, character(s.symbol, s.roman, "katakana"), s.isSymbol, s.alternate, s.show)
                       .originalWidth() *
                   d;
    // Only the pieces shrink, not the gaps, and the cap of 1 keeps a short row from being
    // enlarged. On a 360 pixel page at density 1 the room is 328; three pieces with a natural
    // total of 400 and gaps of 20 get 308 / 400 = 0.77.
    const double fit = std::min(1.0, (room - gaps) / natural);
    double rowWidth = gaps;
    std::vector<std::shared_ptr<GamePiece>> pieces;
    for (const Sample& s : samples) {
        auto piece = std::make_shared<GamePiece>(s.isBig, character(s.symbol, s.roman, "katakana"), s.isSymbol,
                                                 s.alternate, s.show);
        // Rounding down keeps the sum of the widths within the room.
        piece->setWidth(std::floor(piece->originalWidth() * d * fit));
        piece->setHeight(std::floor(piece->originalHeight() * d * fit));
        applyState(*piece, s.state);
        // The row is added up again from the final widths, so that the centring below allows for
        // the rounding.
        rowWidth += piece->width();
        pieces.push_back(piece);
    }
    double x = std::round((width - rowWidth) / 2);
    double height = 0;
    double labels = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        page.addChild(pieces[i]);
        pieces[i]->setPosition(x, y);
        // A label wider than its piece wraps rather than run under the next one.
        auto label = addLabel(page, QString::fromUtf8(samples[i].label), x + pieces[i]->width() / 2,
                              y + pieces[i]->height(), WHITE, true, pieces[i]->width() + gap - 2 * d);
        labels = std::max(labels, label->height());
        x += pieces[i]->width() + gap;
        height = std::max(height, pieces[i]->height());
    }
    // At least 18 units are kept for the labels so that rows with short ones are spaced alike: at
    // density 1, a label 12 high reserves 18, while a wrapped one 26 high reserves 30.
    return height + std::max(18 * d, labels + 4 * d);
}
} // namespace

Page buildPieces(double width) {
    const double d = density();
    const double m = std::round(16 * d);
    auto page = std::make_shared<Sprite>();
    double y = m;
    y += addHeading(*page, QStringLiteral("Game pieces"), m, y, WHITE, width - 2 * m) + m;

    // The call uses the old y as the top of the row, and the sum then moves y past the row and
    // half a margin.
    y += addRow(*page,
                {{true, "カ", "ka", true, false, true, "", "kana, main typeface"},
                 {true, "カ", "ka", true, true, true, "", "alternate typeface"}},
                width, y) +
         m / 2;
    y += addRow(*page,
                {{true, "キャ", "kya", true, false, true, "", "compound kana"},
                 {true, "か", "ka", false, false, true, "pressed", "romanization, pressed"}},
                width, y) +
         m / 2;
    y += addRow(*page,
                {{false, "シ", "shi", false, false, true, "", "shi"},
                 {false, "ツ", "tsu", false, false, true, "", "tsu"},
                 {false, "ン", "n", false, false, true, "", "n"}},
                width, y) +
         m / 2;
    y += addRow(*page,
                {{false, "ャ", "ya", true, false, true, "", "small ya"},
                 {false, "ヤ", "ya", true, false, true, "", "ya"},
                 {false, "ょ", "yo", true, true, true, "", "small yo"}},
                width, y) +
         m / 2;
    y += addRow(*page,
                {{false, "ソ", "so", true, false, true, "dimmed", "dimmed"},
                 {false, "ン", "n", true, false, true, "wrong", "wrong"},
                 {false, "ツ", "tsu", true, false, true, "right", "right"}},
                width, y) +
         m / 2;
    // The first sample is the only one on the page with show set to false, to be compared with the
    // captioned pieces around it.
    y += addRow(*page,
                {{false, "き", "ki", true, false, false, "", "caption hidden"},
                 {false, "きょ", "kyo", true, true, true, "", "compound, alternate"},
                 {false, "ぢゃ", "dya", false, false, true, "", "dya"}},
                width, y) +
         m / 2;

    addBackground(*page, ImageLibrary::BACKGROUND_GAME, width, y);
    return {page, y};
}

} // namespace tessaru::gallery
