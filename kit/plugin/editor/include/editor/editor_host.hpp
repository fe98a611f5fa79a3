#pragma once

#include "editor/asset_tree.hpp"
#include "editor/web_view.hpp"

#include <core/outbox.hpp>
#include <core/page_messages.hpp>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace editor {

inline constexpr std::string_view no_window_error = "The host didn't give the editor a window";
inline constexpr std::string_view no_editor_error = "No editor";
inline constexpr std::string_view web_view_error = "Couldn't create the editor's web view";
inline constexpr std::string_view resize_error = "Couldn't resize the editor";

// Physical pixels.
struct Size {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool operator==(const Size&) const = default;
};

// The window the host gives the editor: its window system's name and native handle.
struct HostWindow {
    std::string_view api;
    void* handle = nullptr;
};

// What the page's messages are answered with: the command handlers (which hold the instance's
// shared state for as long as the page lives) and the count of host state loads.
struct PageCommands {
    std::vector<core::CommandHandler> handlers;
    std::function<std::uint32_t()> load_count;
};

// The editor's web view once it is built, and the context it was built in; both stay empty
// until the host's window is given, and are released together.
struct EditorView {
    std::unique_ptr<WebView> web_view;
    std::optional<WebViewContext> web_context;
};

// The state of one web view's message handler, owned by it: it refers to the view without
// owning it, so releasing the view releases the web view, the session and its commands.
struct PageSession {
    std::weak_ptr<EditorView> view;
    PageCommands commands;
    std::uint32_t seen_load_count = 0; // the host state loads the page knows of
};

// Answers one message the page posted and delivers the outcome to the session's view (dropped
// when the view is gone).
void on_page_message(PageSession& session, std::string_view text);

// Applies the effects of one page message in order: a zoom change, or a message for the page
// evaluated as a script. Without a web view, and on a failure of the web view, they are dropped.
void flush_outbox(EditorView& view, const core::Outbox& outbox);

// The editor inside one plug-in instance: the page served from its files in a web view inside
// the host's window, its size and the host's scale. Main thread only.
class EditorHost {
public:
    EditorHost(const AssetTree& assets, std::string scheme, std::string display_name,
               Size default_size, Size min_size, std::unique_ptr<WebViewBackend> backend);

    // A new, empty view in place of any previous one, at the default size and scale 1.
    void create();
    // Releases the view with its web view; the editor has no size until the next create.
    void destroy();
    // Builds the web view in `window` with the page at http://(scheme).localhost/index.html, in
    // place of any previous one; the error text when it can't.
    std::optional<std::string_view> open(const HostWindow& window, PageCommands commands);
    void show();
    void hide();
    std::optional<std::string_view> set_size(Size size);

    // None without a view.
    std::optional<Size> size() const;
    // Follows a new host scale: the size is scaled by its ratio to the current one. Changes
    // nothing without a view, or for a scale that is not a finite number above 0.
    void set_scale(double scale);
    // Raises the size to at least the minimum size at the current scale (1 without a view).
    Size adjust_size(Size size) const;

    // Where the web view keeps its data: %LOCALAPPDATA%/<display name>/PluginWebView, or none
    // without LOCALAPPDATA.
    std::optional<std::filesystem::path> webview_data_folder() const;

    // The web view's descriptor to watch on the main thread, where its platform needs one.
    std::optional<int> event_descriptor() const;
    void dispatch_events();

private:
    struct Created {
        std::shared_ptr<EditorView> view;
        Size size;
        double scale = 1.0;
    };

    const AssetTree& assets_;
    std::string scheme_;
    std::string display_name_;
    Size default_size_;
    Size min_size_;
    std::unique_ptr<WebViewBackend> backend_;
    std::optional<Created> created_;
};

} // namespace editor
