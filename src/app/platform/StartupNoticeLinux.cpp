/*
 * Accepts the message and does nothing with it.
 */
#include "app/platform/StartupNotice.h"

void showStartupFailure(const std::string&) {}
