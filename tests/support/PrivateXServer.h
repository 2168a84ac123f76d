#pragma once

#include <string>
#include <sys/types.h>

// An Xvfb server of the test's own, by default at the demo's mode (1280x720x24), so that a test
// can talk to the program's window without other clients on the same screen. Stopped by the
// destructor. Tests that compare the pictures of two runs byte for byte run both there
// (CaptureFromElsewhere.h): on the screen shared with the tests beside them, frame 3 of two captures was seen to differ now and
// then (3 times in some 20 suite runs, in every build kind), never on a screen of their own.
class PrivateXServer {
public:
    explicit PrivateXServer(const std::string& screen = "1280x720x24");
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    bool running() const { return !display.empty(); }

    std::string display;  // ":N", empty when the server did not start
    std::string failure;  // why it did not start

private:
    pid_t pid = -1;
};
