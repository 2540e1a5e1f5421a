#pragma once

namespace tessaru {

// The alignments of text nodes: line alignment (Left, Center, Right) and block alignment
// (horizontal Left, Center, Right; vertical Top, Middle, Bottom, Baseline).
enum class TextSpriteAlign { Top, Middle, Bottom, Baseline, Left, Center, Right };

} // namespace tessaru
