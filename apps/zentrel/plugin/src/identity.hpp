#pragma once

#include <clap/version.h>

// Who the plug-in is, as hosts see it.
namespace zentrel::identity {

// The interface version the entry and the descriptor report: the one this plug-in is written
// against, whatever newer headers it is compiled with.
inline constexpr clap_version_t clap_version{1, 1, 9};

inline constexpr char plugin_id[] = "app.korvane.zentrel.plugin";
inline constexpr char name[] = "Korvane Zentrel";
inline constexpr char vendor[] = "Velloran";
inline constexpr char version[] = "1.1.1";
inline constexpr char description[] =
    "A modulation source: LFOs, drawn shapes and chaos, sent as MIDI CCs";

inline constexpr char au_manufacturer_code[] = "Vlrn";
inline constexpr char au_type[] = "aumi";
inline constexpr char au_subtype[] = "KvZt";

} // namespace zentrel::identity
