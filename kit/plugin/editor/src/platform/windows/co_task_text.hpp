#pragma once

#include <objbase.h>
#include <string>
#include <text/wide.hpp>

namespace editor::webview2 {

// The UTF-8 text of a string a WebView2 getter hands over (allocated with CoTaskMemAlloc, freed
// here); empty when the getter fails.
template <typename Getter>
std::string take_text(Getter&& get) {
    LPWSTR value = nullptr;
    std::string text;
    if (SUCCEEDED(get(&value)) && value != nullptr) text = text::from_wide(value);
    CoTaskMemFree(value);
    return text;
}

} // namespace editor::webview2
