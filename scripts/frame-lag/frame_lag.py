#!/usr/bin/env python3
"""Reads a log of swap_timing.c and says how late every frame was shown against its time in the
music: frame n is due n / 50 s after the music started (the first alSourcePlay; without one,
the first swap). A frame's lag is the end of its buffer swap minus its due time."""
import sys

FRAMES_PER_SECOND = 50


def main(path):
    plays, swaps = [], []
    for line in open(path):
        kind, begin, end = line.split()
        (plays if kind == 'play' else swaps).append((float(begin), float(end)))
    if not swaps:
        sys.exit('no frames in ' + path)
    start = plays[0][0] if plays else swaps[0][0]
    due = [start + n / FRAMES_PER_SECOND for n in range(len(swaps))]
    lags = [end - due[n] for n, (_, end) in enumerate(swaps)]
    early = [due[n] - begin for n, (begin, _) in enumerate(swaps) if begin < due[n]]
    worst = max(range(len(lags)), key=lambda n: lags[n])
    ordered = sorted(lags)
    print(f'frames shown: {len(swaps)}; music start: {"alSourcePlay" if plays else "the first swap"}')
    print(f'worst lag: {lags[worst] * 1000:.1f} ms at frame {worst}')
    print(f'first frame: {lags[0] * 1000:.1f} ms; last frame: {lags[-1] * 1000:.1f} ms')
    print('lag, median / 99th percentile: %.1f / %.1f ms' %
          (ordered[len(ordered) // 2] * 1000, ordered[len(ordered) * 99 // 100] * 1000))
    print(f'frames shown more than 20 ms late: {sum(lag > 0.020 for lag in lags)}')
    late_after_start = [n for n in range(len(lags)) if lags[n] > 0.020 and n > 50]
    if late_after_start:
        print(f'  of them after the first second: {len(late_after_start)}, the worst '
              f'{max(lags[n] for n in late_after_start) * 1000:.1f} ms')
    print(f'swaps begun before their time: {len(early)}' +
          (f' (by up to {max(early) * 1000:.2f} ms)' if early else ''))
    print(f'from the music start to the last swap: {swaps[-1][1] - start:.3f} s')


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else 'swap.log')
