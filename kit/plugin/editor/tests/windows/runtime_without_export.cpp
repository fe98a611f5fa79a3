// A client DLL that lacks the runtime's export: what the loader meets in a damaged runtime folder.
extern "C" __declspec(dllexport) int runtime_without_export() {
    return 0;
}
