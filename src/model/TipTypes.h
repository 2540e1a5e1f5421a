/*
 * Fixes the spelling of the tip ids in one place as compile-time constants.
 */
#pragma once

#include <QLatin1StringView>

namespace tessaru {

// The ids of the in-game tips, as stored in a profile's tips-read records.
class TipTypes {
public:
    // No object of this class can be made; the constants are reached through the class name.
    TipTypes() = delete;

    static constexpr QLatin1StringView GAME_INTRO{"tooltipGameIntro"};
    static constexpr QLatin1StringView GAME_MATCH_WRONG{"tooltipGameMatchWrong"};
    static constexpr QLatin1StringView GAME_MATCH_RIGHT{"tooltipGameMatchRight"};
    static constexpr QLatin1StringView GAME_PIECES_MORE{"tooltipGamePiecesMore"};
    static constexpr QLatin1StringView GAME_PIECES_MORE_RIGHT{"tooltipGamePiecesMoreRight"};
    static constexpr QLatin1StringView GAME_PIECES_HIDDEN{"tooltipGamePiecesHidden"};
    static constexpr QLatin1StringView GAME_PIECE_FONT_STYLE{"tooltipGamePieceFontStyle"};
    // These two strings lack the "Game" of the constants' names. Records hold the string, so
    // changing it would orphan stored ones.
    static constexpr QLatin1StringView GAME_CHARACTER_PROFICIENCY{"tooltipCharacterProficiency"};
    static constexpr QLatin1StringView GAME_CHARACTER_NEW{"tooltipCharacterNew"};
    static constexpr QLatin1StringView GAME_SMALL_KANA{"tooltipGameSmallKana"};
};

} // namespace tessaru
