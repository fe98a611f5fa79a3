#include "cli.hpp"

#include <iostream>
#include <string>
#include <text/wide.hpp>
#include <vector>

// Wide arguments, so that paths outside the system code page arrive intact.
int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.push_back(text::from_wide(argv[i]));
    return host_tool::run_cli(args, std::cout, std::cerr);
}
