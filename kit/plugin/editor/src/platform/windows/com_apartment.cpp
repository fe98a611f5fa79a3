#include "com_apartment.hpp"

#include <objbase.h>

namespace editor::webview2 {

// S_FALSE (already a single-threaded apartment) counts too and is balanced like S_OK;
// RPC_E_CHANGED_MODE (a multithreaded apartment) must not be.
ApartmentScope::ApartmentScope()
    : entered_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}

ApartmentScope::~ApartmentScope() {
    if (entered_) CoUninitialize();
}

} // namespace editor::webview2
