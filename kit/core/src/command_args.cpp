#include <core/command_args.hpp>

namespace core {

Fallible<std::string> required_string_arg(std::string_view cmd, const json::Value& args,
                                          std::string_view key) {
    if (args.is(json::Value::Kind::Object)) {
        const json::Value* value = args.as_object().find(key);
        if (value != nullptr && value->is(json::Value::Kind::String)) return value->as_string();
    }
    return json::fail(std::string(cmd) + ": no " + std::string(key));
}

std::string json_error_text(const json::Error& error) {
    return error.text();
}

} // namespace core
