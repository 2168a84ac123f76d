#pragma once

#include "studio/OverlayCanvas.h"

// The help shown over the picture on F1, ? or H: every key and mouse action (studio/StudioHelp.h),
// the keys in a column of their own. It fills the window above `bottom` (the status line's top),
// in two columns when one is too short and the window is wide enough; what still does not fit is
// left out with a line that says so. Opaque, so that it reads over any picture.
class HelpPanel {
public:
    // Returns how many of the entries it shows.
    static int paint(OverlayCanvas& canvas, int bottom);
};
