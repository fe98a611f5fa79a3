#include "node_reader.hpp"

#include <json/value.hpp>

namespace zentrel {

json::Result<Patch, json::Error> Patch::from_json_value(json::Value value) {
    Patch patch;
    if (auto status = reading::NodeReader<json::Value>::read(value, patch); !status)
        return json::fail(std::move(status).error());
    return patch;
}

} // namespace zentrel
