#pragma once

#include <clap/stream.h>
#include <optional>
#include <string>
#include <string_view>

namespace clap {

// Hands all of `bytes` to the host's stream, call after call, until every byte is taken. False
// as soon as a call takes nothing, fails, or claims more than it was offered.
bool write_all(const clap_ostream& stream, std::string_view bytes);

// Reads the host's stream until a read gives 0 bytes. None as soon as a read fails or claims
// more than it was asked for.
std::optional<std::string> read_all(const clap_istream& stream);

} // namespace clap
