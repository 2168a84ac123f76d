/*
 * Shows the failure in a message box, after converting the text from UTF-8 to the UTF-16 that
 * MessageBoxW takes.
 */
#include "app/platform/StartupNotice.h"

#include <windows.h>

#include <cstdlib>

namespace {

std::wstring wide(const std::string& utf8)
{
    // The first call only measures. With an explicit byte count no terminator is included;
    // std::wstring adds its own.
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(), length);
    return text;
}

}  // namespace

void showStartupFailure(const std::string& message)
{
    if (std::getenv("MORVANTA_NO_MESSAGE_BOX") != nullptr)
        return;
    MessageBoxW(nullptr, wide(message).c_str(), L"Morvanta 2015 cannot start", MB_OK | MB_ICONERROR);
}
