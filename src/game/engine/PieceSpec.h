#pragma once

#include "model/ScriptCharacter.h"

#include <memory>

namespace tessaru {

// What a round asks of a new piece: the big prompt piece or an answer piece, the character, whether
// it shows the kana (true) or the romanization, the kana typeface and whether the caption shows from
// the start.
struct PieceSpec {
    bool isBig{false};
    std::shared_ptr<const ScriptCharacter> character;
    bool isSymbol{false};
    bool useAlternateCharacters{false};
    bool showCharacters{true};
};

} // namespace tessaru
