#include "response_reader.hpp"

#include "com_support.hpp"

namespace standin {
namespace {

// Takes over a text the runtime's conventions have the receiver free.
std::wstring take(LPWSTR text) {
    std::wstring copy = text ? text : L"";
    ::CoTaskMemFree(text);
    return copy;
}

} // namespace

FetchResult read_response(ICoreWebView2WebResourceResponse* response) {
    FetchResult result{0, L"no response", {}, {}};
    if (!response) return result;
    response->get_StatusCode(&result.status);
    LPWSTR reason = nullptr;
    response->get_ReasonPhrase(&reason);
    result.reason = take(reason);

    ComPtr<ICoreWebView2HttpResponseHeaders> headers;
    ComPtr<ICoreWebView2HttpHeadersCollectionIterator> iterator;
    if (SUCCEEDED(response->get_Headers(&headers)) && headers &&
        SUCCEEDED(headers->GetIterator(&iterator))) {
        BOOL has_current = FALSE;
        while (SUCCEEDED(iterator->get_HasCurrentHeader(&has_current)) && has_current) {
            LPWSTR name = nullptr;
            LPWSTR value = nullptr;
            iterator->GetCurrentHeader(&name, &value);
            result.headers.emplace_back(take(name), take(value));
            BOOL has_next = FALSE;
            iterator->MoveNext(&has_next);
        }
    }

    ComPtr<IStream> content;
    if (SUCCEEDED(response->get_Content(&content)) && content) {
        char buffer[4096];
        ULONG read = 0;
        while (SUCCEEDED(content->Read(buffer, sizeof buffer, &read)) && read > 0) {
            result.body.append(buffer, read);
        }
    }
    return result;
}

} // namespace standin
