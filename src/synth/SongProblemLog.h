#pragma once

#include <cstddef>
#include <ostream>
#include <set>
#include <string>
#include <tuple>

// Reports problems in song data, each distinct problem once, as one line on the given stream
// (standard error by default; none when null).
class SongProblemLog {
public:
    enum class Kind {
        BadChannel,
        EventOutsidePattern,
        MissingPattern,
        ShortPattern,
        BadNote,
        BadOctave,
        SongTooLong,
    };

    // Identifies one problem: its kind, the song, a channel and a kind-specific number.
    struct Key {
        Kind kind;
        std::size_t song;
        int channel;
        std::size_t detail;
        bool operator<(const Key& other) const
        {
            return std::tie(kind, song, channel, detail) < std::tie(other.kind, other.song, other.channel, other.detail);
        }
    };

    SongProblemLog();

    // The message is only made when the problem is new: rendering meets the same broken
    // event in every tick that plays it.
    template <class MakeMessage>
    void report(const Key& key, MakeMessage makeMessage)
    {
        if (!reportedKeys.insert(key).second) {
            return;
        }
        if (out != nullptr) {
            *out << makeMessage() << std::endl;
        }
    }

    std::ostream* out;
    std::set<Key> reportedKeys;
};
