#pragma once

#include <string>

namespace core::platform {

// Opens a web address with the system's program for links. Tests substitute a launcher that
// records the address instead of starting anything.
class LinkLauncher {
public:
    virtual ~LinkLauncher() = default;
    virtual void open(const std::string& address) = 0;
};

// Starts the system's program for links (`explorer` on Windows, `xdg-open` elsewhere) with the
// address as its single argument: never through a shell, never waiting for it, and leaving no
// process behind to collect. A failure to start is ignored.
void start_link_program(const std::string& address);

class SystemLinkLauncher final : public LinkLauncher {
public:
    void open(const std::string& address) override { start_link_program(address); }
};

} // namespace core::platform
