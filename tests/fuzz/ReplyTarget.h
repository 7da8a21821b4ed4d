#pragma once
#include <string>

#include "FuzzTargets.h"

// The publisher server's replies, read as the game reads them: a loopback stand-in answers
// every request with the input, and the configuration, the sign-in, the server time and the
// leaderboard take it in turn. workDir: a scratch folder for the publisher's stores.
FuzzTarget makeReplyTarget(const std::string& workDir);
