#include "uri_pattern.hpp"

namespace standin {

bool uri_matches(std::wstring_view pattern, std::wstring_view uri) {
    if (pattern.empty()) return uri.empty();
    if (pattern.front() == L'*') {
        for (std::size_t skip = 0; skip <= uri.size(); ++skip) {
            if (uri_matches(pattern.substr(1), uri.substr(skip))) return true;
        }
        return false;
    }
    return !uri.empty() && pattern.front() == uri.front() &&
           uri_matches(pattern.substr(1), uri.substr(1));
}

} // namespace standin
