#pragma once

#include "studio/OverlayCanvas.h"

// The help shown over the picture on F1, ? or H: every key and mouse action (studio/StudioHelp.h),
// the keys in a column of their own, on an opaque panel centred above `bottom` (the status
// line's top) and no larger than its lines need. Where one column is too short it takes two, if
// the window is wide enough; what still does not fit is left out with a line that says so.
class HelpPanel {
public:
    // Returns how many of the entries it shows.
    static int paint(OverlayCanvas& canvas, int bottom);
};
