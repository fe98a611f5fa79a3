#include "platform/files.hpp"

#include <text/wide.hpp>
#include <windows.h>

namespace core::platform {

const std::string_view path_separators = "\\/";

namespace {

OsError last_error() {
    const DWORD code = ::GetLastError();
    const OsErrorKind kind =
        code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS      ? OsErrorKind::AlreadyExists
        : code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND ? OsErrorKind::NotFound
                                                                       : OsErrorKind::Other;
    return {static_cast<int>(code), kind};
}

json::Failure<OsError> fail_with_last_error() {
    return json::fail(last_error());
}

// Owns an open file handle.
class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() {
        if (valid()) ::CloseHandle(handle_);
    }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }
    bool close() {
        const HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        return ::CloseHandle(handle) != 0;
    }

private:
    HANDLE handle_;
};

constexpr DWORD share_all = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

OsResult<Done> write_all(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = bytes.size() > 0x40000000 ? 0x40000000 : DWORD(bytes.size());
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr)) {
            return fail_with_last_error();
        }
        bytes.remove_prefix(written);
    }
    if (!::FlushFileBuffers(file)) return fail_with_last_error();
    return Done{};
}

OsResult<Done> move_entry(const std::string& from, const std::string& to, DWORD flags) {
    if (!::MoveFileExW(text::to_wide(from).c_str(), text::to_wide(to).c_str(), flags)) {
        return fail_with_last_error();
    }
    return Done{};
}

} // namespace

OsResult<Done> make_folder(const std::string& path) {
    if (!::CreateDirectoryW(text::to_wide(path).c_str(), nullptr)) return fail_with_last_error();
    return Done{};
}

OsResult<std::vector<std::string>> list_folder(const std::string& path) {
    WIN32_FIND_DATAW entry{};
    const std::wstring pattern = text::to_wide(join_path(path, "*"));
    const HANDLE search = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry,
                                             FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) return fail_with_last_error();
    std::vector<std::string> names;
    // A failure to read the next entry ends the listing like the end of the folder does.
    do {
        const std::wstring_view name = entry.cFileName;
        if (name != L"." && name != L"..") names.push_back(text::from_wide(name));
    } while (::FindNextFileW(search, &entry));
    ::FindClose(search);
    return names;
}

OsResult<std::string> read_file(const std::string& path) {
    Handle file(::CreateFileW(text::to_wide(path).c_str(), GENERIC_READ, share_all, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return fail_with_last_error();
    std::string bytes;
    char buffer[16384];
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr)) {
            return fail_with_last_error();
        }
        if (got == 0) return bytes;
        bytes.append(buffer, got);
    }
}

OsResult<Done> write_new_file(const std::string& path, std::string_view bytes) {
    const std::wstring wide_path = text::to_wide(path);
    Handle file(::CreateFileW(wide_path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return fail_with_last_error();
    auto written = write_all(file.get(), bytes);
    if (written.ok() && !file.close()) written = fail_with_last_error();
    if (!written.ok()) {
        if (file.valid()) file.close();
        ::DeleteFileW(wide_path.c_str());
    }
    return written;
}

OsResult<Done> delete_file(const std::string& path) {
    if (!::DeleteFileW(text::to_wide(path).c_str())) return fail_with_last_error();
    return Done{};
}

OsResult<Metadata> metadata(const std::string& path) {
    // Opening the path without FILE_FLAG_OPEN_REPARSE_POINT follows links; backup semantics let
    // a folder be opened too. No access is asked for, so no other program's sharing conflicts.
    Handle entry(::CreateFileW(text::to_wide(path).c_str(), 0, share_all, nullptr, OPEN_EXISTING,
                               FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!entry.valid()) return fail_with_last_error();
    BY_HANDLE_FILE_INFORMATION information{};
    if (!::GetFileInformationByHandle(entry.get(), &information)) return fail_with_last_error();
    return Metadata{(information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0};
}

OsResult<Done> rename_entry(const std::string& from, const std::string& to) {
    return move_entry(from, to, 0);
}

OsResult<Done> replace_entry(const std::string& from, const std::string& to) {
    return move_entry(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

} // namespace core::platform
