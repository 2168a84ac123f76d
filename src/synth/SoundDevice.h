#pragma once

// Whether the default sound output device can be opened. Without one the sound library's
// stream never ends cleanly (it retries forever, printing errors), so callers must not start
// a stream then. The probe's own device errors are kept off standard error.
bool soundOutputAvailable();

// The same check for the demo: prints one warning on standard error when there is no device.
bool checkSoundOutput();

// That warning alone, for a caller that checked with soundOutputAvailable() earlier.
void warnNoSoundOutput();
