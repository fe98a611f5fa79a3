#include "webview2_web_view.hpp"

#include "co_task_text.hpp"
#include "completion.hpp"
#include "constant_stream.hpp"
#include "document_scripts.hpp"

#include <cmath>
#include <text/wide.hpp>

namespace editor::webview2 {

namespace {

constexpr std::chrono::seconds creation_time_limit{20};

RECT client_rect(const Bounds& bounds) {
    return RECT{0, 0, static_cast<LONG>(std::min<std::uint32_t>(bounds.width, 0x7fffffff)),
                static_cast<LONG>(std::min<std::uint32_t>(bounds.height, 0x7fffffff))};
}

bool starts_with_origin(std::string_view uri, std::string_view origin) {
    return uri.size() > origin.size() && uri.starts_with(origin) && uri[origin.size()] == '/';
}

const wchar_t* reason_phrase(std::uint16_t status) {
    switch (status) {
    case 200:
        return L"OK";
    case 404:
        return L"Not Found";
    default:
        return L"";
    }
}

// The request as the page server takes it: method, URI, headers and body.
AssetRequest asset_request(ICoreWebView2WebResourceRequest& request) {
    AssetRequest asset;
    asset.method = take_text([&](LPWSTR* out) { return request.get_Method(out); });
    asset.uri = take_text([&](LPWSTR* out) { return request.get_Uri(out); });
    ComPtr<ICoreWebView2HttpRequestHeaders> headers;
    ComPtr<ICoreWebView2HttpHeadersCollectionIterator> iterator;
    if (SUCCEEDED(request.get_Headers(&headers)) && headers &&
        SUCCEEDED(headers->GetIterator(&iterator)) && iterator) {
        BOOL has = FALSE;
        while (SUCCEEDED(iterator->get_HasCurrentHeader(&has)) && has) {
            LPWSTR name = nullptr;
            LPWSTR value = nullptr;
            if (SUCCEEDED(iterator->GetCurrentHeader(&name, &value))) {
                asset.headers.emplace_back(text::from_wide(name != nullptr ? name : L""),
                                           text::from_wide(value != nullptr ? value : L""));
            }
            CoTaskMemFree(name);
            CoTaskMemFree(value);
            if (FAILED(iterator->MoveNext(&has)) || !has) break;
        }
    }
    ComPtr<IStream> content;
    if (SUCCEEDED(request.get_Content(&content)) && content) {
        char buffer[4096];
        ULONG read = 0;
        while (SUCCEEDED(content->Read(buffer, sizeof buffer, &read)) && read > 0) {
            asset.body.append(buffer, read);
        }
    }
    return asset;
}

std::wstring header_lines(const Headers& headers) {
    std::string lines;
    for (const auto& [name, value] : headers)
        lines += name + ": " + value + "\r\n";
    return text::to_wide(lines);
}

} // namespace

std::unique_ptr<WebView> WebView2WebView::create(WebViewSetup setup) {
    const auto deadline = SharedEnvironment::Clock::now() + creation_time_limit;
    std::unique_ptr<WebView2WebView> view(new WebView2WebView(std::move(setup)));
    if (!view->start(deadline)) return nullptr;
    return view;
}

WebView2WebView::WebView2WebView(WebViewSetup setup) : setup_(std::move(setup)) {}

WebView2WebView::~WebView2WebView() {
    if (controller_) controller_->Close();
}

bool WebView2WebView::start(SharedEnvironment::Clock::time_point deadline) {
    // A host thread in a multithreaded apartment can't host WebView2.
    if (!apartment_.entered()) return false;
    window_.emplace(static_cast<HWND>(setup_.parent), setup_.bounds);
    if (window_->handle() == nullptr) return false;
    environment_ = SharedEnvironment::for_folder(setup_.context.data_folder, deadline);
    if (!environment_) return false;
    controller_ = await_completion<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler,
                                   IID_ICoreWebView2CreateCoreWebView2ControllerCompletedHandler,
                                   ICoreWebView2Controller>(
        [&](ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) {
            return SUCCEEDED(
                environment_->get()->CreateCoreWebView2Controller(window_->handle(), handler));
        },
        deadline);
    if (!controller_ || FAILED(controller_->get_CoreWebView2(&web_view_)) || !web_view_) {
        return false;
    }
    if (FAILED(controller_->put_Bounds(client_rect(setup_.bounds)))) return false;
    if (!subscribe() || !add_document_scripts(deadline)) return false;
    return SUCCEEDED(web_view_->Navigate(text::to_wide(setup_.url).c_str()));
}

// The handlers hold this web view without a reference: closing the controller, first thing on
// release, ends its events.
bool WebView2WebView::subscribe() {
    EventRegistrationToken token{};
    auto failed = make_handler<ICoreWebView2ProcessFailedEventHandler,
                               IID_ICoreWebView2ProcessFailedEventHandler>(
        [this](ICoreWebView2*, ICoreWebView2ProcessFailedEventArgs* args) {
            on_process_failed(args);
            return S_OK;
        });
    auto message = make_handler<ICoreWebView2WebMessageReceivedEventHandler,
                                IID_ICoreWebView2WebMessageReceivedEventHandler>(
        [this](ICoreWebView2*, ICoreWebView2WebMessageReceivedEventArgs* args) {
            on_message(args);
            return S_OK;
        });
    auto request = make_handler<ICoreWebView2WebResourceRequestedEventHandler,
                                IID_ICoreWebView2WebResourceRequestedEventHandler>(
        [this](ICoreWebView2*, ICoreWebView2WebResourceRequestedEventArgs* args) {
            on_request(args);
            return S_OK;
        });
    const std::wstring filter = text::to_wide(page_origin(setup_.protocol) + "/*");
    return SUCCEEDED(web_view_->add_ProcessFailed(failed.Get(), &token)) &&
           SUCCEEDED(web_view_->add_WebMessageReceived(message.Get(), &token)) &&
           SUCCEEDED(web_view_->add_WebResourceRequested(request.Get(), &token)) &&
           SUCCEEDED(web_view_->AddWebResourceRequestedFilter(
               filter.c_str(), COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL));
}

// Each script is registered, as the runtime confirms, before the page is navigated to.
bool WebView2WebView::add_document_scripts(SharedEnvironment::Clock::time_point deadline) {
    struct Tally {
        std::size_t answered = 0;
        bool failed = false;
    };
    auto tally = std::make_shared<Tally>();
    const auto scripts = main_frame_scripts(setup_.document_scripts);
    for (const std::string& script : scripts) {
        auto added =
            make_handler<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler,
                         IID_ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler>(
                [tally](HRESULT result, LPCWSTR) {
                    ++tally->answered;
                    tally->failed = tally->failed || FAILED(result);
                    return S_OK;
                });
        if (FAILED(web_view_->AddScriptToExecuteOnDocumentCreated(text::to_wide(script).c_str(),
                                                                  added.Get()))) {
            return false;
        }
    }
    return pump_messages_until([&] { return tally->answered == scripts.size(); }, deadline) &&
           !tally->failed;
}

void WebView2WebView::on_request(ICoreWebView2WebResourceRequestedEventArgs* args) {
    ComPtr<ICoreWebView2WebResourceRequest> request;
    if (ended_ || args == nullptr || FAILED(args->get_Request(&request)) || !request) return;
    const AssetRequest asset = asset_request(*request.Get());
    if (!starts_with_origin(asset.uri, page_origin(setup_.protocol))) return;
    const AssetResponse answer = setup_.on_request(asset);
    ComPtr<ICoreWebView2WebResourceResponse> response;
    if (SUCCEEDED(environment_->get()->CreateWebResourceResponse(
            constant_stream(answer.body).Get(), answer.status, reason_phrase(answer.status),
            header_lines(answer.headers).c_str(), &response)) &&
        response) {
        args->put_Response(response.Get());
    }
}

// Only the page itself may post: WebView2 raises this event for the top document only, and the
// document must come from the page's origin (not a site the page was navigated to).
void WebView2WebView::on_message(ICoreWebView2WebMessageReceivedEventArgs* args) {
    if (ended_ || args == nullptr) return;
    const std::string source = take_text([&](LPWSTR* out) { return args->get_Source(out); });
    if (!starts_with_origin(source, page_origin(setup_.protocol))) return;
    // Empty for a message that isn't a string; the ipc script only ever sends strings.
    setup_.on_message(take_text([&](LPWSTR* out) { return args->TryGetWebMessageAsString(out); }));
}

void WebView2WebView::on_process_failed(ICoreWebView2ProcessFailedEventArgs* args) {
    COREWEBVIEW2_PROCESS_FAILED_KIND kind{};
    if (args == nullptr || FAILED(args->get_ProcessFailedKind(&kind))) return;
    if (kind == COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED) {
        ended_ = true;
        environment_->mark_ended();
    }
}

bool WebView2WebView::evaluate_script(std::string script) {
    if (!answers()) return false;
    auto ignored = make_handler<ICoreWebView2ExecuteScriptCompletedHandler,
                                IID_ICoreWebView2ExecuteScriptCompletedHandler>(
        [](HRESULT, LPCWSTR) { return S_OK; });
    return SUCCEEDED(web_view_->ExecuteScript(text::to_wide(script).c_str(), ignored.Get()));
}

bool WebView2WebView::set_bounds(const Bounds& bounds) {
    if (!answers()) return false;
    setup_.bounds = bounds;
    return window_->move(bounds) && SUCCEEDED(controller_->put_Bounds(client_rect(bounds)));
}

bool WebView2WebView::set_zoom(double factor) {
    if (!answers() || !std::isfinite(factor) || factor <= 0) return false;
    return SUCCEEDED(controller_->put_ZoomFactor(factor));
}

bool WebView2WebView::set_visible(bool visible) {
    if (!answers()) return false;
    window_->show(visible);
    return SUCCEEDED(controller_->put_IsVisible(visible ? TRUE : FALSE));
}

} // namespace editor::webview2
