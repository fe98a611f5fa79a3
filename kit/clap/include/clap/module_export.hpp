#pragma once

// Marks a symbol that a plug-in file exports to its host. Everything else stays inside the
// file: Windows exports only what is marked, and the Linux link uses a version script.
#ifdef _WIN32
#define KV_MODULE_EXPORT __declspec(dllexport)
#else
#define KV_MODULE_EXPORT __attribute__((visibility("default")))
#endif
