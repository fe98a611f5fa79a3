#pragma once

#include <functional>

namespace standin {

// Runs the task later on this thread, when its message loop dispatches the stand-in's message (a
// message-only window of this thread): as a real runtime completes its asynchronous calls. A
// thread that never pumps never runs it.
void post_to_this_thread(std::function<void()> task);

} // namespace standin
