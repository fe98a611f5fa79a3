#include "host_tool/page_control.hpp"

#include <cerrno>
#include <cstdlib>
#include <editor/web_view_variables.hpp>
#include <json/parse.hpp>
#include <json/write.hpp>
#include <sys/socket.h>
#include <unistd.h>

namespace host_tool {

std::unique_ptr<PageControl> PageControl::make() {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return nullptr;
    return std::unique_ptr<PageControl>(new PageControl(ends[0], ends[1]));
}

PageControl::~PageControl() {
    ::close(host_end_);
    ::close(web_view_end_);
}

void PageControl::offer() const {
    ::setenv(editor::control_variable, std::to_string(web_view_end_).c_str(), 1);
}

void PageControl::withdraw() {
    ::unsetenv(editor::control_variable);
}

void PageControl::read_available() {
    char buffer[65536];
    ssize_t count;
    while ((count = ::recv(host_end_, buffer, sizeof buffer, MSG_DONTWAIT)) > 0 ||
           (count < 0 && errno == EINTR)) {
        if (count > 0) incoming_.append(buffer, static_cast<std::size_t>(count));
    }
    std::size_t start = 0;
    for (std::size_t end; (end = incoming_.find('\0', start)) != std::string::npos;
         start = end + 1) {
        const auto message = json::parse(std::string_view(incoming_).substr(start, end - start));
        if (!message || !message->is(json::Value::Kind::Object)) continue;
        const json::Object& object = message->as_object();
        for (const char* kind : {"posted", "evaluated"}) {
            const json::Value* text = object.find(kind);
            if (text != nullptr && text->is(json::Value::Kind::String)) {
                notes_.push_back({kind, text->as_string()});
            }
        }
        const json::Value* id = object.find("id");
        if (id == nullptr || !id->is(json::Value::Kind::Unsigned)) continue;
        if (const json::Value* value = object.find("value")) {
            answers_.insert_or_assign(id->as_unsigned(), *value);
        } else if (const json::Value* error = object.find("error")) {
            answers_.insert_or_assign(id->as_unsigned(),
                                      json::fail(error->is(json::Value::Kind::String)
                                                     ? error->as_string()
                                                     : json::write(*error)));
        }
    }
    incoming_.erase(0, start);
}

std::uint64_t PageControl::request_evaluation(const std::string& script) {
    return request("evaluate", script);
}

std::uint64_t PageControl::request_screenshot(const std::string& path) {
    return request("screenshot", path);
}

std::uint64_t PageControl::request_devtools(const std::string& method, const json::Value& params) {
    return request("devtools", method, params);
}

const json::Result<json::Value, std::string>* PageControl::answer(std::uint64_t id) const {
    const auto found = answers_.find(id);
    return found != answers_.end() ? &found->second : nullptr;
}

std::uint64_t PageControl::request(const char* key, const std::string& text,
                                   const json::Value& params) {
    const std::uint64_t id = next_id_++;
    json::Object message;
    message.insert_or_assign("id", id);
    message.insert_or_assign(key, text);
    if (!params.is(json::Value::Kind::Null)) message.insert_or_assign("params", params);
    std::string bytes = json::write(json::Value(std::move(message)));
    bytes.push_back('\0');
    for (std::size_t sent = 0; sent < bytes.size();) {
        const ssize_t count =
            ::send(host_end_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) {
            answers_.insert_or_assign(id, json::fail(std::string("The web view is gone")));
            break;
        }
        sent += static_cast<std::size_t>(count);
    }
    return id;
}

} // namespace host_tool
