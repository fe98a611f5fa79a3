#pragma once

namespace zentrel {

// The plug-in's clap.posix-fd-support table where its web view needs the host to watch a
// descriptor on the main thread (Linux); null where the web view's events arrive through the
// thread's own message loop (Windows).
const void* posix_fd_extension();

} // namespace zentrel
