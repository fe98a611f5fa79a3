#pragma once

#include <json/walk.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace json {

// Builds a tree of `Node`s from what walk_value meets, without recursion. A Node provides
// `Node::Entry` (an aggregate of a std::string `key` and a Node `value`) and the factories
// `from_scalar(const Token&)`, `from_elements(std::vector<Node>)` and
// `from_entries(std::vector<Entry>)`, the entries in text order.
template <class Node>
class TreeBuilder final : public Sink {
public:
    void token(const Token& token) override {
        if (std::holds_alternative<ArrayBegin>(token)) {
            open_.push_back(Open{false, {}, {}, {}});
        } else if (std::holds_alternative<ObjectBegin>(token)) {
            open_.push_back(Open{true, {}, {}, {}});
        } else {
            add(Node::from_scalar(token));
        }
    }

    void key(std::string_view key) override { open_.back().key.assign(key); }

    void end() override {
        Open closed = std::move(open_.back());
        open_.pop_back();
        add(closed.object ? Node::from_entries(std::move(closed.entries))
                          : Node::from_elements(std::move(closed.elements)));
    }

    // The finished tree, once walk_value has succeeded.
    Node take() { return std::move(*done_); }

private:
    struct Open {
        bool object;
        std::vector<Node> elements;
        std::vector<typename Node::Entry> entries;
        std::string key;
    };

    void add(Node node) {
        if (open_.empty()) {
            done_.emplace(std::move(node));
        } else if (Open& parent = open_.back(); parent.object) {
            parent.entries.push_back({std::move(parent.key), std::move(node)});
        } else {
            parent.elements.push_back(std::move(node));
        }
    }

    std::vector<Open> open_;
    std::optional<Node> done_;
};

} // namespace json
