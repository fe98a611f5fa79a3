#include "clap/binding/host_log.hpp"

#include "clap/binding/report_line.hpp"

#include <cstdio>

namespace clap {

const char* severity_name(clap_log_severity severity) {
    switch (severity) {
    case CLAP_LOG_DEBUG:
        return "debug";
    case CLAP_LOG_INFO:
        return "info";
    case CLAP_LOG_WARNING:
        return "warning";
    case CLAP_LOG_ERROR:
        return "error";
    case CLAP_LOG_FATAL:
        return "fatal";
    case CLAP_LOG_HOST_MISBEHAVING:
        return "host misbehaving";
    case CLAP_LOG_PLUGIN_MISBEHAVING:
        return "plug-in misbehaving";
    default:
        return "unknown severity";
    }
}

void report_on_stderr(const char* source, clap_log_severity severity, const char* message) {
    std::fprintf(stderr, "%s: [%s] %s\n", source, severity_name(severity), message);
    std::fflush(stderr);
}

bool given_or_reported(const void* pointer, const char* source, const char* call,
                       const char* what) {
    if (pointer != nullptr) return true;
    ReportLine line;
    line << call << " called with a null " << what;
    report_on_stderr(source, CLAP_LOG_HOST_MISBEHAVING, line.c_str());
    return false;
}

HostLog::HostLog(const clap_host* host, const char* plugin_name)
    : host_(host), plugin_name_(plugin_name) {}

void HostLog::resolve() {
    log_.store(ask_host(), std::memory_order_release);
    resolved_.store(true, std::memory_order_release);
}

const clap_host_log* HostLog::ask_host() const {
    if (host_ == nullptr || host_->get_extension == nullptr) return nullptr;
    const auto* log = static_cast<const clap_host_log*>(host_->get_extension(host_, CLAP_EXT_LOG));
    return log != nullptr && log->log != nullptr ? log : nullptr;
}

void HostLog::report(clap_log_severity severity, const char* message) const {
    // Before init the host has not been asked yet: a call that early is already out of order,
    // so ask now rather than lose the report.
    const clap_host_log* log = resolved_.load(std::memory_order_acquire)
                                   ? log_.load(std::memory_order_acquire)
                                   : ask_host();
    if (log != nullptr) {
        log->log(host_, severity, message);
    } else {
        report_on_stderr(plugin_name_, severity, message);
    }
}

} // namespace clap
