/*
 * Expands the hand-written groups into a lookup from each symbol to the others it shares a group
 * with. The table is built on the first query and only read afterwards.
 */
#include "game/engine/LookAlikes.h"

#include <QHash>

namespace tessaru {

namespace {

// One group a line, symbols separated by blanks.
constexpr const char16_t* kGroups[] = {
    // Katakana.
    u"シ ツ",
    u"ソ ン",
    u"ソ リ",
    u"ク タ",
    u"ク ケ",
    u"コ ロ",
    u"コ ユ",
    u"ウ ワ フ",
    u"ラ ヲ",
    u"ヌ ス",
    u"チ テ",
    u"ナ メ",
    u"ア マ",
    u"ル レ",
    u"セ サ",
    u"エ ユ",
    u"ノ メ",
    u"ホ ネ",
    u"ヘ ベ ペ",
    u"ハ バ パ",
    u"ヒ ビ ピ",
    u"フ ブ プ",
    u"ホ ボ ポ",
    u"カ ガ",
    u"シ ジ",
    u"ツ ヅ",
    u"ソ ゾ",
    u"チ ヂ",
    u"シャ ショ",
    u"キャ キョ",
    u"チャ チョ",
    // Hiragana.
    u"ぬ め",
    u"る ろ",
    u"は ほ",
    u"は け",
    u"ね わ れ",
    u"さ ち",
    u"き さ",
    u"あ お",
    u"い り",
    u"こ に",
    u"た な",
    u"ま も",
    u"ま ほ",
    u"う ら",
    u"く へ",
    u"ぬ ね",
    u"む す",
    u"し つ",
    u"そ ろ",
    u"の め",
    u"ら ち",
    u"を お",
    u"ゆ よ",
    u"は ば ぱ",
    u"ひ び ぴ",
    u"ふ ぶ ぷ",
    u"へ べ ぺ",
    u"ほ ぼ ぽ",
    u"き ぎ",
    u"さ ざ",
    u"し じ",
    u"ち ぢ",
    u"つ づ",
    u"しゃ しょ",
    u"じゃ じょ",
    u"ちゃ ちょ",
    u"きゃ きょ",
    u"りゃ りょ",
    u"にゃ にょ",
};

QHash<QString, QStringList> buildTable() {
    QHash<QString, QStringList> table;
    for (const char16_t* group : kGroups) {
        const QStringList symbols = QString::fromUtf16(group).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString& symbol : symbols) {
            // The reference stays valid because the inner loop adds nothing to the table. A symbol
            // found in several groups keeps adding to one list: ソ collects ン, リ and ゾ. The link
            // does not pass through it, so ン lists ソ but not リ.
            QStringList& alikes = table[symbol];
            for (const QString& other : symbols) {
                // Skips the symbol itself, and keeps an alike from being listed twice should a
                // pair occur in two groups.
                if (other != symbol && !alikes.contains(other)) {
                    alikes.append(other);
                }
            }
        }
    }
    return table;
}

} // namespace

QStringList LookAlikes::of(const QString& symbol) {
    static const QHash<QString, QStringList> table = buildTable();
    return table.value(symbol);
}

} // namespace tessaru
