#include "http_headers.hpp"

namespace standin {

HRESULT HeaderIterator::GetCurrentHeader(LPWSTR* name, LPWSTR* value) {
    if (position_ >= headers_.size()) return HRESULT_FROM_WIN32(ERROR_NO_MORE_ITEMS);
    const HRESULT result = co_task_copy(headers_[position_].first, name);
    return FAILED(result) ? result : co_task_copy(headers_[position_].second, value);
}

HRESULT HeaderIterator::get_HasCurrentHeader(BOOL* has_current) {
    if (!has_current) return E_POINTER;
    *has_current = position_ < headers_.size();
    return S_OK;
}

HRESULT HeaderIterator::MoveNext(BOOL* has_next) {
    if (!has_next) return E_POINTER;
    if (position_ < headers_.size()) ++position_;
    *has_next = position_ < headers_.size();
    return S_OK;
}

HRESULT RequestHeaders::SetHeader(LPCWSTR name, LPCWSTR value) {
    if (!name || !value) return E_INVALIDARG;
    RemoveHeader(name);
    headers.emplace_back(name, value);
    return S_OK;
}

HRESULT RequestHeaders::RemoveHeader(LPCWSTR name) {
    if (!name) return E_INVALIDARG;
    std::erase_if(headers,
                  [&](const auto& header) { return ::_wcsicmp(header.first.c_str(), name) == 0; });
    return S_OK;
}

HRESULT ResponseHeaders::AppendHeader(LPCWSTR name, LPCWSTR value) {
    if (!name || !value) return E_INVALIDARG;
    headers.emplace_back(name, value);
    return S_OK;
}

HeaderList parse_header_lines(std::wstring_view text) {
    HeaderList headers;
    while (!text.empty()) {
        const std::size_t end = text.find(L"\r\n");
        const std::wstring_view line = text.substr(0, end);
        text = end == std::wstring_view::npos ? std::wstring_view() : text.substr(end + 2);
        const std::size_t colon = line.find(L':');
        if (colon == std::wstring_view::npos) continue;
        std::wstring_view value = line.substr(colon + 1);
        while (!value.empty() && value.front() == L' ')
            value.remove_prefix(1);
        headers.emplace_back(std::wstring(line.substr(0, colon)), std::wstring(value));
    }
    return headers;
}

} // namespace standin
