#pragma once

#include <clap/ext/log.h>
#include <clap/host.h>
#include <functional>
#include <mutex>
#include <string_view>

namespace host_tool {

// The host record handed to a plug-in. With a log sink it offers clap.log and passes every
// message on (from any thread, one at a time); without one it offers no extension at all.
class Host {
public:
    using LogSink = std::function<void(clap_log_severity, std::string_view)>;

    explicit Host(LogSink log_sink = {});
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    const clap_host* record() const { return &record_; }

private:
    static const void* get_extension(const clap_host* host, const char* id);
    static void log(const clap_host* host, clap_log_severity severity, const char* message);

    clap_host record_;
    LogSink log_sink_;
    std::mutex log_mutex_;
};

} // namespace host_tool
