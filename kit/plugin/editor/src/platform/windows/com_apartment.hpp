#pragma once

namespace editor::webview2 {

// COM initialised on the calling thread as a single-threaded apartment, as WebView2 needs, for
// as long as this lives, and uninitialised again after. A host thread that already entered
// another kind of apartment can't be changed: `entered` is then false and nothing is undone.
class ApartmentScope {
public:
    ApartmentScope();
    ApartmentScope(const ApartmentScope&) = delete;
    ApartmentScope& operator=(const ApartmentScope&) = delete;
    ~ApartmentScope();

    bool entered() const { return entered_; }

private:
    bool entered_ = false;
};

} // namespace editor::webview2
