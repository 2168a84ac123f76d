#pragma once

#include "show/Show.h"
#include "studio/LifeSnapshots.h"

// Draws any frame of the show exactly as the demo draws it when it plays from frame 0, whatever
// was drawn before: in any order, skipping frames, going back.
//
// Scene 1 frames depend on their clock alone. Frame n of scenes 2 and 3 shows generation
// n - 800 of the automaton, which starts from the 32 x 32 metaballs picture of frame 800; so
// before the frame is drawn the Life target must hold generation n - 801. The player knows which
// generation the target holds and gets there the cheapest way: stepping on from it, or from the
// nearest snapshot, or from the seed (frame 800's small metaballs picture drawn again).
// Snapshots are saved on the way.
//
// A frame after a jump back also starts from the GL state a fresh show has, not the state the
// torus scene leaves (depth test and culling on, no vertex array bound).
class FramePlayer {
public:
    static constexpr int snapshotInterval = 25;

    explicit FramePlayer(Show& show);

    // Draws `frame` (0 .. lastFrame) with Show::drawFrame into the window's back buffer.
    void draw(int frame);

    // The Life shaders or the metaballs shaders changed: every generation made so far is wrong.
    void forgetLifeHistory();

    // Makes the next missing snapshot of the automaton (a snapshot interval's steps, or the seed),
    // so that later seeks find one near; false once every snapshot is there. For idle time: it
    // leaves the Life target alone and the next frame is drawn from a fresh GL state.
    bool prepareAhead();

    // Automaton steps taken outside drawFrame since construction (replays after seeks).
    long replayedSteps() const { return stepsReplayed; }

private:
    static constexpr int unknown = -1;

    // Makes the Life target hold `generation` (0 is the seed).
    void bringLifeTo(int generation);
    void drawSeed();
    void stepLife();
    // Steps from the held generation to `generation` between the two scratch grids, then back
    // into the Life target and the state texture.
    void replayLife(int generation);
    // Steps the grid of `generation` in scratch[0] on to `last` between the two scratch grids,
    // saving the snapshots that fall due. Returns the index of the scratch grid that holds `last`.
    int stepInScratch(int generation, int last);
    void resetToFreshState();

    Show& show;
    LifeSnapshots snapshots;
    RenderTarget scratch[2]{{LifeSimulation::gridSize, LifeSimulation::gridSize},
                            {LifeSimulation::gridSize, LifeSimulation::gridSize}};
    int heldGeneration = unknown;
    int lastDrawn = unknown;
    long stepsReplayed = 0;
    bool stateDisturbed = false;
};
