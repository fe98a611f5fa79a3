#pragma once

#include "runtime_version.hpp"

#include <filesystem>
#include <vector>

namespace editor::webview2 {

// The runtime's release channels, most stable first: the order in which runtimes are looked for
// unless the user asks for the least stable first.
enum class ReleaseChannel { stable, beta, dev, canary };
inline constexpr ReleaseChannel release_channels[] = {ReleaseChannel::stable, ReleaseChannel::beta,
                                                      ReleaseChannel::dev, ReleaseChannel::canary};

// A runtime EdgeUpdate recorded as installed: its version folder (holding EBWebView\...) and the
// version that folder is named after.
struct InstalledRuntime {
    RuntimeVersion version;
    std::filesystem::path folder;
};

// The runtimes of one channel that EdgeUpdate records, per user and per machine (in both
// registry views): the folder in the `EBWebView` value of the channel's client-state key, whose
// last part is its version. Entries without a readable folder or version are left out; whether
// the folder exists is for the caller to see.
std::vector<InstalledRuntime> installed_runtimes(ReleaseChannel channel);

} // namespace editor::webview2
