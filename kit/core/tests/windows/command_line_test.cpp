#include "platform/windows/command_line.hpp"

#include <gtest/gtest.h>
#include <string>

// shellapi.h needs windows.h first.
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on

namespace core::platform {
namespace {

// What the system's own command-line parser makes of `program <quoted argument>`.
std::wstring second_argument(const std::wstring& command_line) {
    int count = 0;
    wchar_t** arguments = ::CommandLineToArgvW(command_line.c_str(), &count);
    std::wstring second =
        count == 2 ? arguments[1] : L"<" + std::to_wstring(count) + L" arguments>";
    ::LocalFree(arguments);
    return second;
}

TEST(QuoteArgument, QuotesOneArgumentByTheStandardRules) {
    struct Case {
        std::wstring argument;
        std::wstring quoted;
    };
    const Case cases[] = {
        {L"https://example.org/", L"\"https://example.org/\""},
        {L"", L"\"\""},
        {L"a b", L"\"a b\""},
        {L"a\"b", L"\"a\\\"b\""},
        {L"a\\b", L"\"a\\b\""},
        {L"a\\\"b", L"\"a\\\\\\\"b\""},
        {L"a\\", L"\"a\\\\\""},
        {L"https://example.org/?q=\" /select,C:\\x\\",
         L"\"https://example.org/?q=\\\" /select,C:\\x\\\\\""},
        {L"\u0394 \u03A9", L"\"\u0394 \u03A9\""},
    };
    for (const Case& c : cases) {
        const std::wstring quoted = quote_argument(c.argument);
        EXPECT_EQ(quoted, c.quoted);
        EXPECT_EQ(second_argument(L"explorer " + quoted), c.argument);
    }
}

} // namespace
} // namespace core::platform
