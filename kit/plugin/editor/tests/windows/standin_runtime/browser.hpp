#pragma once

#include <WebView2.h>
#include <memory>
#include <optional>
#include <string>

namespace standin {

// One "browser process": shared by an environment and every object made from it. Once it has
// ended, every call on those objects fails as a real runtime's would.
struct Browser {
    bool ended = false;
};

// What a call on a browser's object returns before doing anything: recorded in the call log as
// `line`; then the failure fail_next() set up for `method`, or the ended browser's failure, or
// S_OK.
HRESULT begin_call(const Browser& browser, const std::string& method, const std::string& line);

// The HRESULT of a call on the objects of an ended browser.
inline const HRESULT browser_gone = HRESULT_FROM_WIN32(ERROR_INVALID_STATE);

} // namespace standin
