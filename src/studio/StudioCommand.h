#pragma once

// What a user can ask of the studio; the keyboard maps keys to these (studio/StudioKeys.h), the
// mouse on the timeline to seeks and loop ranges, and tests call them directly.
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
    PreviousRow,
    NextRow,
    ToggleLoop,
    SetLoopIn,
    SetLoopOut,
    ClearLoopRange,
    CycleSnapping,
    ExportLoop,
    ToggleTimeline,
    ToggleHelp,
    ExportFrame,
    GoTo,
    ReloadAll,
    Quit,
};
