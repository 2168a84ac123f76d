#pragma once

#include "web/ShowPlayer.h"

// The show the page plays. It is made anew for each start and after the browser gives back a
// lost WebGL context, and dropped while the context is lost (its GL names are gone with it).

// Starts the show over from frame 0 with a fresh automaton.
void startPageShow();
// Forgets the show without touching GL (the context is lost).
void dropPageShow();
bool hasPageShow();
// Requires hasPageShow().
ShowPlayer& pageShow();
