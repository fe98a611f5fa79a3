#pragma once

#include "browser.hpp"
#include "com_support.hpp"

#include <memory>

namespace standin {

// The web view's settings: each change is logged as "put_<Name> <0 or 1>"; the values start as a
// new web view's do.
class Settings final : public ComObject<ICoreWebView2Settings, IID_ICoreWebView2Settings> {
public:
    explicit Settings(std::shared_ptr<const Browser> browser) : browser_(std::move(browser)) {}

#define STANDIN_SETTING(Name, initial)                                                             \
    HRESULT STDMETHODCALLTYPE get_##Name(BOOL* value) override {                                   \
        return get(Name##_, value);                                                                \
    }                                                                                              \
    HRESULT STDMETHODCALLTYPE put_##Name(BOOL value) override {                                    \
        return put(Name##_, value, "put_" #Name);                                                  \
    }                                                                                              \
    BOOL Name##_ = initial;

    STANDIN_SETTING(IsScriptEnabled, TRUE)
    STANDIN_SETTING(IsWebMessageEnabled, TRUE)
    STANDIN_SETTING(AreDefaultScriptDialogsEnabled, TRUE)
    STANDIN_SETTING(IsStatusBarEnabled, TRUE)
    STANDIN_SETTING(AreDevToolsEnabled, TRUE)
    STANDIN_SETTING(AreDefaultContextMenusEnabled, TRUE)
    STANDIN_SETTING(AreHostObjectsAllowed, TRUE)
    STANDIN_SETTING(IsZoomControlEnabled, TRUE)
    STANDIN_SETTING(IsBuiltInErrorPageEnabled, TRUE)
#undef STANDIN_SETTING

private:
    HRESULT get(BOOL setting, BOOL* value) const {
        if (!value) return E_POINTER;
        *value = setting;
        return browser_->ended ? browser_gone : S_OK;
    }
    HRESULT put(BOOL& setting, BOOL value, const std::string& method) {
        const HRESULT result = begin_call(*browser_, method, method + (value ? " 1" : " 0"));
        if (SUCCEEDED(result)) setting = value;
        return result;
    }

    std::shared_ptr<const Browser> browser_;
};

} // namespace standin
