/*
 * Compares each tick's keys with the set kept from the call before and appends a line per
 * difference.
 */
#include "game/autopilot/InputScriptWriter.h"

void InputScriptWriter::key(int tick, const char* name, bool was, bool now) {
    if (was == now) return;
    _body += std::to_string(tick) + " " + name + (now ? " on\n" : " off\n");
}

void InputScriptWriter::keys(int tick, const Keys& k) {
    key(tick, "up", _keys.up, k.up);
    key(tick, "down", _keys.down, k.down);
    key(tick, "left", _keys.left, k.left);
    key(tick, "right", _keys.right, k.right);
    // Stored last, because the four comparisons above need the old set.
    _keys = k;
}

void InputScriptWriter::reset(int tick) { _body += std::to_string(tick) + " reset\n"; }
