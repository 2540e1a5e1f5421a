#pragma once

#include "foundation/DebugSwitches.h"
#include "pages/Navigation.h"

#include <QLatin1StringView>

namespace tessaru {

// The application's constants: asset names, page-group ids, the version, the safe-area paddings
// (set once by stage 2) and the debug switches, each on only when its build setting is on in a debug
// build (foundation/DebugSwitches.h).
class ApplicationConstants {
public:
    ApplicationConstants() = delete;

    static constexpr QLatin1StringView NAME_XML_STRINGS{"strings"};
    static constexpr QLatin1StringView NAME_XML_STRINGS_LOCALIZED{"strings-localized"};
    static constexpr QLatin1StringView NAME_XML_SCRIPT{"script"};

    static constexpr QLatin1StringView PAGE_GROUP_GAME_NEW{PageGroups::GAME_NEW};
    static constexpr QLatin1StringView PAGE_GROUP_GAME_PLAY{PageGroups::GAME_PLAY};
    static constexpr QLatin1StringView PAGE_GROUP_GAME_FINISH{PageGroups::GAME_FINISH};
    static constexpr QLatin1StringView PAGE_GROUP_GAME_PROFILE_SELECTOR{PageGroups::GAME_PROFILE_SELECTOR};

    // Safe areas in pixels: 0 until stage 2 initialises (it also hands them to PageServices).
    static inline double PADDING_TOP{0.0};
    static inline double PADDING_BOTTOM{0.0};

    // The project's version (CMake's project()), which the package and the metainfo carry too.
    static constexpr QLatin1StringView META_APP_VERSION{TESSARU_VERSION};

    static constexpr bool DEBUG_GAME_FEWER_CORRECT_ANSWERS_NEEDED{DebugSwitches::GAME_FEWER_CORRECT_ANSWERS_NEEDED};
    static constexpr bool DEBUG_GAME_PICK_FROM_ALL_ELIGIBLE_CHARACTERS{
        DebugSwitches::GAME_PICK_FROM_ALL_ELIGIBLE_CHARACTERS};
    static constexpr bool DEBUG_INTERFACE_SHOW_COMPLETE_BUTTON{DebugSwitches::INTERFACE_SHOW_COMPLETE_BUTTON};
    static constexpr bool DEBUG_INTERFACE_CREATE_STATS_GRAPH{DebugSwitches::INTERFACE_CREATE_STATS_GRAPH};
    static constexpr bool DEBUG_INTERFACE_CREATE_FAKE_BACK_BUTTON{DebugSwitches::INTERFACE_CREATE_FAKE_BACK_BUTTON};
    static constexpr bool DEBUG_GAME_ALWAYS_SHOW_TOOLTIP_GAME_INTRO{DebugSwitches::GAME_ALWAYS_SHOW_TOOLTIP_GAME_INTRO};
    static constexpr bool DEBUG_GAME_ALWAYS_SHOW_TOOLTIP_GAME_MATCH_WRONG{
        DebugSwitches::GAME_ALWAYS_SHOW_TOOLTIP_GAME_MATCH_WRONG};
    static constexpr bool DEBUG_GAME_ALWAYS_SHOW_TOOLTIP_GAME_MATCH_RIGHT{
        DebugSwitches::GAME_ALWAYS_SHOW_TOOLTIP_GAME_MATCH_RIGHT};
    static constexpr bool DEBUG_GAME_ALWAYS_SHOW_TOOLTIP_GAME_CHARACTER_NEW{
        DebugSwitches::GAME_ALWAYS_SHOW_TOOLTIP_GAME_CHARACTER_NEW};
    static constexpr bool DEBUG_CONSIDER_ALL_TOOLTIPS_UNREAD{DebugSwitches::CONSIDER_ALL_TOOLTIPS_UNREAD};
    static constexpr bool DEBUG_SHOW_TOOLTIPS_TO_ALL_PROFILES{DebugSwitches::SHOW_TOOLTIPS_TO_ALL_PROFILES};
};

} // namespace tessaru
