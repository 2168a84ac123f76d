#pragma once

// The demo from start to end: window, show, soundtrack, the loop at 50 frames per second and the
// teardown. Returns the process exit status: 0 after the end of the show or a close request, 1
// when start-up fails (one message on standard error; nothing is aborted).
// `framesDisplayed`, when given, receives the number of frames shown (for tests).
int runDemo(long* framesDisplayed = nullptr);
