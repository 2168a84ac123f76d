#!/usr/bin/env python3
"""Reads the logs of swap-clock.so (bench/frame-clock/SwapClock.cpp) and says how late every
frame was shown against its time in the music: frame n is due n / 50 s after the music started
(the first alSourcePlay; without one, the first swap). A frame's lag is the end of its buffer
swap minus its due time. Swaps that end before the music starts are the demo's black start-up
swap, not frames of the show: they are counted apart (a show of 2401 frames is whole).

    frame_lag.py SWAPS [PLAYS]    (SWAP_CLOCK_FILE and SWAP_CLOCK_PLAY_FILE of the run)

The last lines give each scene's worst lag and its frames shown more than 20 and 40 ms late."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / 'tools'))
from show_numbers import FRAMES_PER_SECOND, SCENE_FRAMES  # noqa: E402


def read_columns(path):
    return [[float(value) for value in line.split()] for line in open(path) if line.strip()]


def main(swap_path, play_path=None):
    # A swap line: its end, CPU time, two allocation counts, its beginning; a play line: both ends.
    swaps = [(columns[4], columns[0]) for columns in read_columns(swap_path)]
    plays = read_columns(play_path) if play_path else []
    before_music = [swap for swap in swaps if plays and swap[1] < plays[0][0]]
    swaps = swaps[len(before_music):]
    if not swaps:
        sys.exit('no frames in ' + swap_path)
    start = plays[0][0] if plays else swaps[0][0]
    due = [start + n / FRAMES_PER_SECOND for n in range(len(swaps))]
    lags = [end - due[n] for n, (_, end) in enumerate(swaps)]
    early = [due[n] - begin for n, (begin, _) in enumerate(swaps) if begin < due[n]]
    worst = max(range(len(lags)), key=lambda n: lags[n])
    ordered = sorted(lags)
    print(f'frames shown: {len(swaps)}; music start: {"alSourcePlay" if plays else "the first swap"}; '
          f'swaps before the music: {len(before_music)}')
    print(f'worst lag: {lags[worst] * 1000:.1f} ms at frame {worst}')
    print(f'first frame: {lags[0] * 1000:.1f} ms; last frame: {lags[-1] * 1000:.1f} ms')
    print('lag, median / 99th percentile: %.1f / %.1f ms' %
          (ordered[len(ordered) // 2] * 1000, ordered[len(ordered) * 99 // 100] * 1000))
    print(f'frames shown more than 20 ms late: {sum(lag > 0.020 for lag in lags)}')
    late_after_start = [n for n in range(len(lags)) if lags[n] > 0.020 and n > FRAMES_PER_SECOND]
    if late_after_start:
        print(f'  of them after the first second: {len(late_after_start)}, the worst '
              f'{max(lags[n] for n in late_after_start) * 1000:.1f} ms')
    print(f'swaps begun before their time: {len(early)}' +
          (f' (by up to {max(early) * 1000:.2f} ms)' if early else ''))
    print(f'from the music start to the last swap: {swaps[-1][1] - start:.3f} s')
    for scene, (first, last) in enumerate(SCENE_FRAMES):
        scene_lags = lags[first:last + 1]
        if not scene_lags:
            break
        print(f'scene {scene + 1}: worst lag {max(scene_lags) * 1000:.1f} ms; '
              f'frames more than 20 ms late: {sum(lag > 0.020 for lag in scene_lags)}, '
              f'more than 40 ms: {sum(lag > 0.040 for lag in scene_lags)} (of {len(scene_lags)})')


if __name__ == '__main__':
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    main(*sys.argv[1:])
