#pragma once

#include <atomic>
#include <clap/ext/log.h>
#include <clap/host.h>

namespace clap {

// The name a severity is printed with ("error", "host misbehaving", ...).
const char* severity_name(clap_log_severity severity);

// Writes one report line on the standard error stream: for callers that have no host to tell.
void report_on_stderr(const char* source, clap_log_severity severity, const char* message);

// For calls that have no instance (entry, factories, a plugin pointer without its binding): a
// null pointer where the interface requires one is reported on stderr as host misbehaviour; says
// whether the pointer was given. It allocates nothing: a process call may be the one refused.
bool given_or_reported(const void* pointer, const char* source, const char* call, const char* what);

// Where a plug-in instance reports: the host's clap.log when the host offers it, else the
// standard error stream, each line headed by the plug-in's name.
class HostLog {
public:
    HostLog(const clap_host* host, const char* plugin_name);

    const clap_host* host() const { return host_; }

    // Asks the host for its log once the plug-in may use host extensions (from init on).
    // [main-thread]
    void resolve();

    // [thread-safe]
    void report(clap_log_severity severity, const char* message) const;

private:
    const clap_host_log* ask_host() const;

    const clap_host* host_;
    const char* plugin_name_;
    std::atomic<const clap_host_log*> log_{nullptr};
    std::atomic<bool> resolved_{false};
};

} // namespace clap
