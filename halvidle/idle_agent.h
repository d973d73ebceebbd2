// Halvidle, the idle activation agent: it hands the idle settings to the activation library
// zuvud.dll, starts the library's work and keeps the library's run loop going on its only
// thread until the library reports the end.
#pragma once

#include <cstdint>

namespace halvidle {

constexpr int kIdleAgentExitCode = 1;
constexpr std::uint32_t kPassMilliseconds = 20;

// Runs the agent from start to end and returns its exit code (always 1). Besides the library's
// quit value, a WM_QUIT taken from the queue ends the loop: it is how the end of the session
// reaches the agent when zuvud.dll or its GetQuit export is missing, so that the agent never
// polls for ever.
int RunIdleAgent();

}  // namespace halvidle
