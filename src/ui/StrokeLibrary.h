#pragma once

#include "model/KanaStrokes.h"

namespace tessaru {

// The kana's stroke data, read from the assets' "data/strokes.txt" the first time it is asked for
// and kept for the program's life. A missing file is logged and gives no strokes.
class StrokeLibrary {
public:
    StrokeLibrary() = delete;

    [[nodiscard]] static const KanaStrokes& strokes();
};

} // namespace tessaru
