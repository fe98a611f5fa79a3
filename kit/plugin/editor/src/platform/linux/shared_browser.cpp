#include "shared_browser.hpp"

#include "browser_arguments.hpp"
#include "devtools_values.hpp"

#include <thread>
#include <unistd.h>

namespace editor::chromium {

namespace {

constexpr const char* browser_program = "/usr/bin/chromium";
// How long the browser may take to close by itself before it is killed.
constexpr std::chrono::milliseconds closing_grace{3000};

// The browsers running on a data folder, for the web views made after them.
std::map<std::filesystem::path, std::weak_ptr<SharedBrowser>>& running() {
    static std::map<std::filesystem::path, std::weak_ptr<SharedBrowser>> browsers;
    return browsers;
}

// One spelling per folder: "a/./b/" and "a/b" are the same folder.
std::filesystem::path folder_key(const std::filesystem::path& folder) {
    const std::filesystem::path normal = folder.lexically_normal();
    return normal.has_filename() ? normal : normal.parent_path();
}

} // namespace

std::shared_ptr<SharedBrowser>
SharedBrowser::for_folder(const std::optional<std::filesystem::path>& folder, const Bounds& size,
                          bool window, Clock::time_point deadline) {
    auto& browsers = running();
    std::erase_if(browsers, [](const auto& entry) { return entry.second.expired(); });
    const auto key = folder ? std::optional(folder_key(*folder)) : std::nullopt;
    if (key) {
        const auto found = browsers.find(*key);
        if (found != browsers.end()) {
            auto browser = found->second.lock();
            if (browser && !browser->gone()) return browser;
        }
    }
    auto profile = ProfileFolder::make(key);
    if (!profile) return nullptr;
    BrowserOptions options{profile->path(), size.width, size.height, window, ::geteuid() == 0};
    auto process = BrowserProcess::start(browser_program, browser_arguments(options));
    if (!process) return nullptr;
    std::shared_ptr<SharedBrowser> browser(
        new SharedBrowser(std::move(*profile), std::move(*process), window));
    if (!browser->find_first_page(deadline)) return nullptr;
    if (key) browsers.insert_or_assign(*key, browser);
    return browser;
}

SharedBrowser::SharedBrowser(ProfileFolder profile, BrowserProcess process, bool window)
    : profile_(std::move(profile)), process_(std::move(process)),
      devtools_(process_.take_pipe(),
                [this](std::string_view method, const json::Value& params,
                       std::string_view session) { route(method, params, session); }),
      window_(window) {}

SharedBrowser::~SharedBrowser() {
    devtools_.send("Browser.close", {});
    process_.end(closing_grace);
}

// The blank page the browser opens at start, which the first web view takes over.
bool SharedBrowser::find_first_page(Clock::time_point deadline) {
    for (;;) {
        auto targets = devtools_.call("Target.getTargets", {}, {}, deadline);
        if (!targets) return false;
        const json::Value* infos = member(*targets, "targetInfos");
        if (infos != nullptr && infos->is(json::Value::Kind::Array)) {
            for (const json::Value& info : infos->as_array()) {
                if (string_of(member(info, "type")) == "page") {
                    first_page_ = string_of(member(info, "targetId"));
                    return true;
                }
            }
        }
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

bool SharedBrowser::read_available() {
    return devtools_.dispatch_available();
}

std::optional<std::string> SharedBrowser::open_page(const Bounds& size,
                                                    Clock::time_point deadline) {
    if (first_page_) return std::exchange(first_page_, std::nullopt);
    auto created = devtools_.call("Target.createTarget",
                                  object({{"url", "about:blank"},
                                          {"newWindow", true},
                                          {"width", size.width},
                                          {"height", size.height}}),
                                  {}, deadline);
    if (!created) return std::nullopt;
    std::string target = string_of(member(*created, "targetId"));
    if (target.empty()) return std::nullopt;
    return target;
}

void SharedBrowser::listen(const std::string& session, Listener listener) {
    listeners_.insert_or_assign(session, std::move(listener));
}

void SharedBrowser::close_page(const std::string& target, const std::string& session) {
    listeners_.erase(session);
    devtools_.forget(session);
    devtools_.send("Target.closeTarget", object({{"targetId", target}}));
}

void SharedBrowser::route(std::string_view method, const json::Value& params,
                          std::string_view session) {
    const auto listener = listeners_.find(session);
    if (listener != listeners_.end()) listener->second(method, params);
}

} // namespace editor::chromium
