#pragma once

#include "fake_web_view.hpp"

#include <editor/editor_host.hpp>
#include <gtest/gtest.h>
#include <memory>

namespace editor_tests {

// A page of one document.
inline constexpr unsigned char document[] = {'<', 'p', '>'};
inline constexpr editor::AssetEntry page_entries[] = {
    {editor::AssetEntry::Kind::file, "index.html", {}, document}};
inline constexpr editor::AssetTree page{editor::AssetEntry::Kind::directory, "", page_entries, {}};

// An editor host with the plug-in's settings over a fake back end, and a window to open in.
class EditorHostTest : public testing::Test {
protected:
    editor::PageCommands no_commands() const {
        return {{}, [] { return std::uint32_t{0}; }};
    }
    void open() { ASSERT_EQ(host.open(window, no_commands()), std::nullopt); }

    std::shared_ptr<FakeWebViewJournal> journal = std::make_shared<FakeWebViewJournal>();
    editor::EditorHost host{page,        "zentrel",  "Korvane Zentrel",
                            {1180, 760}, {900, 560}, std::make_unique<FakeWebViewBackend>(journal)};
    int parent_window = 0;
    editor::HostWindow window{"win32", &parent_window};
};

} // namespace editor_tests
