#pragma once

namespace plat {

// Memory the program has freed, given back to the system. The allocator keeps freed blocks for
// reuse, in one pool per thread that allocated them: after a burst of large, short-lived
// allocations on worker threads (every picture of a zip decoded at start-up) they would stay
// resident for the rest of the run.
class FreeMemory {
public:
    static void giveBack();
    // From now on each thread's pool shrinks as soon as its free top passes 2 MB. Called once,
    // at start-up, before any worker thread runs.
    static void returnPromptly();
};

} // namespace plat
