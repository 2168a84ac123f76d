#pragma once

// What a user can ask of the studio; the keyboard maps keys to these (studio/StudioKeys.h), and
// tests call them directly.
enum class StudioCommand {
    TogglePause,
    BackOneSecond,
    ForwardOneSecond,
    BackTenSeconds,
    ForwardTenSeconds,
    PreviousSceneStart,
    NextSceneStart,
    FirstFrame,
    LastFrame,
    PreviousFrame,
    NextFrame,
    ToggleLoop,
    ReloadAll,
    Quit,
};
