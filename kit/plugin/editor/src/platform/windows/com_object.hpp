#pragma once

#include <atomic>
#include <unknwn.h>
#include <utility>
#include <wrl/client.h>

namespace editor::webview2 {

using Microsoft::WRL::ComPtr;

// A COM object of one interface: counted references, QueryInterface for IUnknown and that
// interface. Deletes itself with its last reference.
template <class Interface, const IID& interface_id>
class ComObject : public Interface {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, interface_id)) {
            *object = static_cast<Interface*>(this);
            this->AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

protected:
    ComObject() = default;
    virtual ~ComObject() = default;

private:
    std::atomic<ULONG> references_{1};
};

// A new object, held by the one reference it starts with. (mingw-w64's ComPtr::Attach adds a
// reference of its own, so the pointer is placed directly.)
template <class Object, class... Arguments>
ComPtr<Object> make_com(Arguments&&... arguments) {
    ComPtr<Object> object;
    *object.GetAddressOf() = new Object(std::forward<Arguments>(arguments)...);
    return object;
}

} // namespace editor::webview2
