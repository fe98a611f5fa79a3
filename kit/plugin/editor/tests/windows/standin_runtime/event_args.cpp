#include "event_args.hpp"

#include <cwchar>

namespace standin {

HRESULT WebMessageReceivedArgs::get_WebMessageAsJson(LPWSTR* value) {
    // The posted text as a JSON string.
    std::wstring json = L"\"";
    for (const wchar_t c : text_) {
        if (c < 0x20) {
            wchar_t escaped[8];
            std::swprintf(escaped, 8, L"\\u%04x", unsigned(c));
            json += escaped;
            continue;
        }
        if (c == L'"' || c == L'\\') json += L'\\';
        json += c;
    }
    return co_task_copy(json + L"\"", value);
}

} // namespace standin
