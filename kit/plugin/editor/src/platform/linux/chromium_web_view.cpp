#include "chromium_web_view.hpp"

#include "base64.hpp"
#include "browser_arguments.hpp"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sys/epoll.h>
#include <thread>
#include <unistd.h>

namespace editor::chromium {

namespace {

constexpr const char* browser_program = "/usr/bin/chromium";
constexpr std::chrono::seconds creation_time_limit{20};
// How long the browser may take to close by itself before it is killed.
constexpr std::chrono::milliseconds closing_grace{3000};

// The binding the browser offers every document; the ipc script below takes it away from the
// page's global scope and offers it only as window.ipc.postMessage.
constexpr const char* binding = "__zentrelIpcPost";
constexpr const char* ipc_script = R"((() => {
    const post = globalThis.__zentrelIpcPost;
    delete globalThis.__zentrelIpcPost;
    const ipc = Object.freeze({ postMessage(message) { post(String(message)); } });
    Object.defineProperty(window, "ipc", { value: ipc, writable: false, configurable: false });
})();)";

bool environment_is(const char* name, std::string_view expected) {
    const char* value = std::getenv(name);
    return value != nullptr && std::string_view(value) == expected;
}

bool environment_has(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

const json::Value* member(const json::Value& object, std::string_view key) {
    return object.is(json::Value::Kind::Object) ? object.as_object().find(key) : nullptr;
}

std::string string_of(const json::Value* value) {
    return value != nullptr && value->is(json::Value::Kind::String) ? value->as_string() : "";
}

json::Object object(std::initializer_list<std::pair<const char*, json::Value>> members) {
    json::Object result;
    for (const auto& [key, value] : members)
        result.insert_or_assign(key, value);
    return result;
}

// A script's result or the text of its exception, from a Runtime.evaluate reply.
DevToolsSession::Reply evaluation_result(DevToolsSession::Reply reply) {
    if (!reply) return reply;
    if (const json::Value* exception = member(*reply, "exceptionDetails")) {
        const json::Value* thrown = member(*exception, "exception");
        std::string text = thrown != nullptr ? string_of(member(*thrown, "description")) : "";
        if (text.empty()) text = string_of(member(*exception, "text"));
        return json::fail(std::move(text));
    }
    const json::Value* result = member(*reply, "result");
    const json::Value* value = result != nullptr ? member(*result, "value") : nullptr;
    return value != nullptr ? *value : json::Value();
}

} // namespace

std::unique_ptr<WebView> ChromiumWebView::create(WebViewSetup setup) {
    const auto deadline = MessagePipe::Clock::now() + creation_time_limit;
    auto profile = ProfileFolder::make(setup.context.data_folder);
    if (!profile) return nullptr;
    const bool window = environment_is(window_variable, "1") &&
                        (environment_has("DISPLAY") || environment_has("WAYLAND_DISPLAY"));
    BrowserOptions options{profile->path(), setup.bounds.width, setup.bounds.height, window,
                           ::geteuid() == 0};
    auto browser = BrowserProcess::start(browser_program, browser_arguments(options));
    if (!browser) return nullptr;
    std::unique_ptr<ChromiumWebView> view(
        new ChromiumWebView(std::move(setup), std::move(*profile), std::move(*browser), window));
    if (!view->start(deadline)) return nullptr;
    return view;
}

ChromiumWebView::ChromiumWebView(WebViewSetup setup, ProfileFolder profile, BrowserProcess browser,
                                 bool window)
    : setup_(std::move(setup)), profile_(std::move(profile)), browser_(std::move(browser)),
      devtools_(browser_.take_pipe(), [this](std::string_view method, const json::Value& params,
                                             std::string_view) { on_event(method, params); }),
      control_(ControlChannel::from_environment()), events_(::epoll_create1(EPOLL_CLOEXEC)),
      window_(window), bounds_(setup_.bounds) {
    for (const int fd : {devtools_.descriptor(), control_ ? control_->descriptor() : -1}) {
        if (fd < 0) continue;
        epoll_event watch{};
        watch.events = EPOLLIN;
        watch.data.fd = fd;
        ::epoll_ctl(events_.get(), EPOLL_CTL_ADD, fd, &watch);
    }
}

ChromiumWebView::~ChromiumWebView() {
    devtools_.send("Browser.close", {});
    browser_.end(closing_grace);
}

bool ChromiumWebView::start(MessagePipe::Clock::time_point deadline) {
    if (!events_) return false;
    // The blank first page the browser opens is the one the editor takes over.
    std::string target;
    while (target.empty()) {
        auto targets = devtools_.call("Target.getTargets", {}, {}, deadline);
        if (!targets) return false;
        const json::Value* infos = member(*targets, "targetInfos");
        if (infos != nullptr && infos->is(json::Value::Kind::Array)) {
            for (const json::Value& info : infos->as_array()) {
                if (string_of(member(info, "type")) == "page") {
                    target = string_of(member(info, "targetId"));
                    break;
                }
            }
        }
        if (target.empty()) {
            if (MessagePipe::Clock::now() >= deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    auto attached = devtools_.call("Target.attachToTarget",
                                   object({{"targetId", target}, {"flatten", true}}), {}, deadline);
    if (!attached) return false;
    session_ = string_of(member(*attached, "sessionId"));
    auto window =
        devtools_.call("Browser.getWindowForTarget", object({{"targetId", target}}), {}, deadline);
    if (!window) return false;
    if (const json::Value* id = member(*window, "windowId")) {
        if (id->is(json::Value::Kind::Unsigned))
            window_id_ = static_cast<std::int64_t>(id->as_unsigned());
        if (id->is(json::Value::Kind::Signed)) window_id_ = id->as_signed();
    }

    const auto on_session = [&](std::string_view method, json::Object params) {
        return static_cast<bool>(devtools_.call(method, std::move(params), session_, deadline));
    };
    // Document scripts take effect only with the Page domain on, binding calls only with the
    // Runtime domain on.
    if (!on_session("Page.enable", {}) || !on_session("Runtime.enable", {}) ||
        !on_session("Runtime.addBinding", object({{"name", binding}})) ||
        !on_session("Page.addScriptToEvaluateOnNewDocument", object({{"source", ipc_script}}))) {
        return false;
    }
    for (const std::string& script : setup_.document_scripts) {
        if (!on_session("Page.addScriptToEvaluateOnNewDocument", object({{"source", script}}))) {
            return false;
        }
    }
    json::Array patterns{
        json::Value(object({{"urlPattern", "http://" + setup_.protocol + ".localhost/*"}}))};
    if (!on_session("Fetch.enable", object({{"patterns", std::move(patterns)}}))) return false;
    if (!apply_metrics()) return false;
    return devtools_.send("Page.navigate", object({{"url", setup_.url}}), session_);
}

std::optional<int> ChromiumWebView::event_descriptor() const {
    return browser_gone_ ? std::nullopt : std::optional<int>(events_.get());
}

void ChromiumWebView::dispatch_events() {
    epoll_event ready[2];
    const int count = ::epoll_wait(events_.get(), ready, 2, 0);
    for (int i = 0; i < count; ++i) {
        const int fd = ready[i].data.fd;
        bool open = true;
        if (fd == devtools_.descriptor()) {
            open = devtools_.dispatch_available();
            browser_gone_ = !open;
        } else if (control_ && fd == control_->descriptor()) {
            open = control_->dispatch_available(
                [this](const json::Value& id, const json::Object& request) {
                    on_control_request(id, request);
                });
        }
        // A closed end stays readable forever: stop watching it.
        if (!open) ::epoll_ctl(events_.get(), EPOLL_CTL_DEL, fd, nullptr);
    }
}

void ChromiumWebView::on_event(std::string_view method, const json::Value& params) {
    if (method == "Fetch.requestPaused") {
        if (params.is(json::Value::Kind::Object)) answer_request(params.as_object());
    } else if (method == "Runtime.bindingCalled") {
        if (string_of(member(params, "name")) != binding) return;
        const std::string message = string_of(member(params, "payload"));
        if (control_) control_->note("posted", message);
        setup_.on_message(message);
    }
}

void ChromiumWebView::answer_request(const json::Object& params) {
    const json::Value* request_id = params.find("requestId");
    const json::Value* request = params.find("request");
    if (request_id == nullptr || request == nullptr) return;
    AssetRequest asset{string_of(member(*request, "method")),
                       string_of(member(*request, "url")),
                       {},
                       string_of(member(*request, "postData"))};
    if (const json::Value* headers = member(*request, "headers");
        headers != nullptr && headers->is(json::Value::Kind::Object)) {
        for (const json::Member& header : headers->as_object()) {
            asset.headers.emplace_back(header.key, string_of(&header.value));
        }
    }
    const AssetResponse response = setup_.on_request(asset);
    json::Array headers;
    for (const auto& [name, value] : response.headers) {
        headers.emplace_back(object({{"name", name}, {"value", value}}));
    }
    devtools_.send("Fetch.fulfillRequest",
                   object({{"requestId", *request_id},
                           {"responseCode", response.status},
                           {"responseHeaders", std::move(headers)},
                           {"body", base64_encode(response.body)}}),
                   session_);
}

void ChromiumWebView::on_control_request(const json::Value& id, const json::Object& request) {
    const auto answer = [this, id](DevToolsSession::Reply reply) {
        if (reply) {
            control_->answer(id, "value", std::move(*reply));
        } else {
            control_->answer(id, "error", std::move(reply).error());
        }
    };
    if (const json::Value* script = request.find("evaluate")) {
        devtools_.send("Runtime.evaluate",
                       object({{"expression", string_of(script)},
                               {"returnByValue", true},
                               {"awaitPromise", true}}),
                       session_, [answer](DevToolsSession::Reply reply) {
                           answer(evaluation_result(std::move(reply)));
                       });
    } else if (const json::Value* path = request.find("screenshot")) {
        devtools_.send("Page.captureScreenshot", object({{"format", "png"}}), session_,
                       [answer, file = string_of(path)](DevToolsSession::Reply reply) {
                           if (!reply) return answer(std::move(reply));
                           const auto png = base64_decode(string_of(member(*reply, "data")));
                           std::ofstream out(file, std::ios::binary);
                           if (!png || !(out << *png) || !out.flush()) {
                               return answer(json::fail("Couldn't save the screenshot as " + file));
                           }
                           answer(json::Value(true));
                       });
    } else {
        answer(json::fail(std::string("Unknown request")));
    }
}

bool ChromiumWebView::evaluate_script(std::string_view script) {
    if (control_) control_->note("evaluated", script);
    return devtools_.send("Runtime.evaluate", object({{"expression", std::string(script)}}),
                          session_);
}

bool ChromiumWebView::set_bounds(const Bounds& bounds) {
    bounds_ = bounds;
    return apply_metrics() && apply_window_size();
}

bool ChromiumWebView::set_zoom(double factor) {
    if (!std::isfinite(factor) || factor <= 0) return false;
    zoom_ = factor;
    return apply_metrics();
}

bool ChromiumWebView::set_visible(bool visible) {
    // Minimising the page's window is what makes the document hidden, headless or not.
    if (!window_id_) return false;
    visible_ = visible;
    const bool sent = devtools_.send(
        "Browser.setWindowBounds",
        object({{"windowId", *window_id_},
                {"bounds", object({{"windowState", visible ? "normal" : "minimized"}})}}));
    return sent && (!visible || apply_window_size());
}

// The zoom scales CSS pixels: the page lays out in bounds / zoom CSS pixels and paints them at
// zoom device pixels each, so it keeps filling the same physical area.
bool ChromiumWebView::apply_metrics() {
    const auto css = [this](std::uint32_t pixels) {
        return std::max<long>(1, std::lround(static_cast<double>(pixels) / zoom_));
    };
    return devtools_.send("Emulation.setDeviceMetricsOverride",
                          object({{"width", css(bounds_.width)},
                                  {"height", css(bounds_.height)},
                                  {"deviceScaleFactor", zoom_},
                                  {"mobile", false}}),
                          session_);
}

// A visible window follows the bounds' size; a minimised one takes it when shown again.
bool ChromiumWebView::apply_window_size() {
    if (!window_ || !visible_ || !window_id_) return true;
    return devtools_.send(
        "Browser.setWindowBounds",
        object({{"windowId", *window_id_},
                {"bounds", object({{"width", bounds_.width}, {"height", bounds_.height}})}}));
}

} // namespace editor::chromium
