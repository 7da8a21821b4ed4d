#include "game/RunRandom.h"

double RunRandom::next() {
    // 53 random bits: the same value on every platform, unlike std::uniform_real_distribution.
    return static_cast<double>(engine_() >> 11) * (1.0 / 9007199254740992.0);
}
