#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

namespace editor_tests {

// Makes this process the subreaper of everything it starts: processes orphaned below it (a
// browser's daemonised helpers, a browser whose parent died) become its children instead of
// init's, so that child_processes sees them.
bool adopt_orphans();

// The children of this process that are still running; ended ones are collected first.
std::vector<pid_t> child_processes();

// The browser processes among them, started with a DevTools pipe (not the browsers' helpers).
std::vector<pid_t> browser_processes();

// A process's command line, its arguments separated by spaces.
std::string command_line(pid_t pid);

// True once no child is left, false when some are still there after the time limit.
bool no_child_processes_within(std::chrono::milliseconds limit);

} // namespace editor_tests
