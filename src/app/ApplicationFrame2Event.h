#pragma once

#include <QLatin1StringView>

namespace tessaru {

// The notifications of stage 2's initialisation; they carry nothing else.
struct ApplicationFrame2Event {
    static constexpr QLatin1StringView INIT_PROGRESS{"onInitProgress"};
    static constexpr QLatin1StringView INIT_COMPLETE{"onInitComplete"};
};

} // namespace tessaru
