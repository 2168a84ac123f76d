#pragma once

#include "synth/SongProblemLog.h"
#include "synth/TulkGenerator.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

// One channel's share of rendering a song: its oscillator, its place in the current row, the
// blocks it rendered for the last two rows (one row is mixed while the next is rendered), and
// the problems it met. Only one thread works on a channel at a time, so the problems are held
// back here and reported later, in the order that rendering the channels one after the other
// would report them.
class ChannelRender {
public:
    // One row's blocks, one per tick, and whether the channel played in each tick.
    struct RowBlocks {
        std::vector<std::vector<float>> ticks;
        std::vector<std::uint8_t> played;
    };

    struct Problem {
        int tick;
        SongProblemLog::Key key;
        std::string message;
    };

    ChannelRender(int channel, TulkGenerator* generator, int ticksPerRow, std::size_t samplesPerTick)
        : channel(channel)
        , generator(generator)
    {
        for (RowBlocks& row : rows) {
            row.ticks.assign(static_cast<std::size_t>(ticksPerRow), std::vector<float>(samplesPerTick));
            row.played.assign(static_cast<std::size_t>(ticksPerRow), 0);
        }
    }

    RowBlocks& rowBlocks(std::size_t rowIndex) { return rows[rowIndex % rows.size()]; }
    const RowBlocks& rowBlocks(std::size_t rowIndex) const { return rows[rowIndex % rows.size()]; }

    // Keeps the problem for the current tick, made only the first time this channel meets it.
    template <class MakeMessage>
    void report(const SongProblemLog::Key& key, MakeMessage makeMessage)
    {
        if (reportedKeys.insert(key).second) {
            problems.push_back({tick, key, makeMessage()});
        }
    }

    int channel;
    TulkGenerator* generator;
    std::size_t eventOffset = 0;  // envelope and volume events consumed so far in this row
    int tick = 0;
    std::vector<Problem> problems;  // of the current row, in tick order

private:
    std::array<RowBlocks, 2> rows;
    std::set<SongProblemLog::Key> reportedKeys;
};
