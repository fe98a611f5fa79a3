#include "control_channel.hpp"

#include <charconv>
#include <core/platform/environment.hpp>
#include <editor/web_view_variables.hpp>
#include <fcntl.h>
#include <json/parse.hpp>
#include <json/write.hpp>
#include <sys/stat.h>

namespace editor::chromium {

std::optional<ControlChannel> ControlChannel::from_environment() {
    const auto value = core::platform::environment_variable(control_variable);
    if (!value) return std::nullopt;
    const std::string_view text(*value);
    int fd = -1;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), fd);
    if (parsed.ec != std::errc() || parsed.ptr != text.data() + text.size() || fd < 0) {
        return std::nullopt;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISSOCK(status.st_mode)) return std::nullopt;
    UniqueFd read(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
    UniqueFd write(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
    if (!read || !write) return std::nullopt;
    return ControlChannel(MessagePipe(std::move(read), std::move(write)));
}

bool ControlChannel::dispatch_available(const RequestHandler& handler) {
    const bool open = pipe_.read_available();
    while (auto text = pipe_.next_message()) {
        auto request = json::parse(*text);
        if (!request || !request->is(json::Value::Kind::Object)) continue;
        const json::Value* id = request->as_object().find("id");
        handler(id != nullptr ? *id : json::Value(), request->as_object());
    }
    return open;
}

void ControlChannel::answer(const json::Value& id, std::string_view key, json::Value value) {
    json::Object message;
    message.insert_or_assign("id", id);
    message.insert_or_assign(std::string(key), std::move(value));
    pipe_.send(json::write(json::Value(std::move(message))));
}

void ControlChannel::note(std::string_view key, std::string_view text) {
    json::Object message;
    message.insert_or_assign(std::string(key), json::Value(text));
    pipe_.send(json::write(json::Value(std::move(message))));
}

} // namespace editor::chromium
