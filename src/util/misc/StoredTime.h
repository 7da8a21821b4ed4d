#pragma once

// A time the game or the publisher services keep (ms since the epoch) and later compare with a
// clock to gate something: the daily bonus, the start of a recovery period, the age of the
// leaderboard, the rate prompt's wait. A stored time more than a day after the clock it is
// compared with cannot be true (a server or a device clock once far ahead wrote it); believed,
// it would lock the thing it gates until that day. Such a time reads as none.
class StoredTime {
public:
    static constexpr double SLACK_MS = 86400000; // a day: clocks and time zones that differ a little

    static bool believable(double stored, double now) { return stored <= now + SLACK_MS; }
    // The stored time, or `none` when it is not believable (or not a number).
    static double orNone(double stored, double now, double none = 0) { return believable(stored, now) ? stored : none; }
};
