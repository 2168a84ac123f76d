#pragma once

#include "studio/OverlayCanvas.h"

// The colours the overlay's parts share, so that text, dimmed text and the two accents look the
// same in the status line, the help and message panels, the timeline strip and the overlay.
namespace overlayPalette {

constexpr OverlayCanvas::Color text{235, 235, 235, 255};
constexpr OverlayCanvas::Color dimText{165, 165, 165, 255};
constexpr OverlayCanvas::Color accent{110, 210, 255, 255};     // keys, loops, the help's frame
constexpr OverlayCanvas::Color highlight{255, 215, 70, 255};   // titles, the paused state

}  // namespace overlayPalette
