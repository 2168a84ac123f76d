#pragma once

// The window library aborts when it cannot connect to the X server. An X server that has just
// lost its last client (another test program ending) refuses connections while it resets, so
// tests connect here first, retrying, and keep this connection for the life of the process.
// Returns whether the display named by DISPLAY is reachable.
bool holdDisplayConnection();
