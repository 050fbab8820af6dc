// Win32 files: each file held to read its attributes before it is judged,
// then reopened for writing, by the path rules of win32_paths.
#include <winternl.h>

#include <vector>

#include "files.h"
#include "win32.h"
#include "win32_paths.h"

namespace {

enum class name_for_calls { file, device, invalid };

// The name as the wide calls take it, and whether it leads to a file; all
// is decided on the text alone, before any call that could open something.
// A name the system takes verbatim goes as given; another once its full
// path (the system's own reading of it) leads to a file too.
name_for_calls path_for_calls(std::string_view name, std::wstring *path) {
  std::u16string units;
  if (!utf16_from_wtf8(name, &units))
    return name_for_calls::invalid;
  if (kind_of_path(units) != name_kind::file)
    return name_for_calls::device;
  *path = as_wide(units);
  if (is_verbatim(units))
    return name_for_calls::file;
  DWORD size = GetFullPathNameW(path->c_str(), 0, nullptr, nullptr);
  std::wstring full(size, L'\0');
  DWORD n = size == 0 ? 0 : GetFullPathNameW(path->c_str(), size, &full[0], nullptr);
  if (n == 0 || n >= size)
    return name_for_calls::invalid;
  full.resize(n);
  if (kind_of_path(as_utf16(full)) != name_kind::file)
    return name_for_calls::device;
  *path = as_wide(call_path(units, as_utf16(full)));
  return name_for_calls::file;
}

// A handle travels through the seam as an opaque integer.
HANDLE as_handle(os_handle handle) {
  return reinterpret_cast<HANDLE>(handle);  // NOLINT(performance-no-int-to-ptr)
}

// The name of a file as its open file object holds it. Wine answers the
// question below from this name, through a buffer of its own that stops
// short of some long names (four characters sooner in its 32-bit build than
// in its 64-bit one); it keeps no short names, so this name is the same
// answer without that limit.
std::optional<std::string> object_name(HANDLE file) {
  using query_object = LONG(WINAPI *)(HANDLE, int, void *, ULONG, ULONG *);
  auto query = reinterpret_cast<query_object>(ntdll_function("NtQueryObject"));
  const int OBJECT_NAME_INFORMATION = 1;
  constexpr ULONG BYTES = sizeof(UNICODE_STRING) + 65536;  // the name follows its header
  std::vector<UNICODE_STRING> buffer(BYTES / sizeof(UNICODE_STRING) + 1);
  ULONG size = 0;
  if (query == nullptr || query(file, OBJECT_NAME_INFORMATION, buffer.data(), BYTES, &size) != 0)
    return std::nullopt;
  return from_wide(std::wstring_view(buffer[0].Buffer, buffer[0].Length / sizeof(wchar_t)));
}

// The name of the file itself, after every link, junction and short name;
// none where the system cannot tell it.
std::optional<std::string> final_name(HANDLE file) {
  std::wstring path(MAX_PATH, L'\0');
  const DWORD flags = FILE_NAME_NORMALIZED | VOLUME_NAME_NONE;
  DWORD n = GetFinalPathNameByHandleW(file, &path[0], static_cast<DWORD>(path.size()), flags);
  if (n >= path.size()) {
    path.resize(n);
    n = GetFinalPathNameByHandleW(file, &path[0], static_cast<DWORD>(path.size()), flags);
  }
  if (n == 0 && ntdll_function("wine_get_version") != nullptr)
    return object_name(file);
  if (n == 0 || n >= path.size())
    return std::nullopt;
  return from_wide(std::wstring_view(path.data(), n));
}

// What the attributes alone tell, where a file cannot be held: a folder
// (which opens only for backup programs), or a file whose attributes only
// the system itself may read. Such an entry is never opened for writing.
reached_entry by_attributes(const std::wstring &path) {
  DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES)
    return {};
  reached_entry entry;
  entry.reached = reach::found;
  entry.kind = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? entry_kind::directory : entry_kind::regular_file;
  entry.writable = (attributes & FILE_ATTRIBUTE_READONLY) == 0;
  return entry;
}

bool win32_close(void *, os_handle handle) { return CloseHandle(as_handle(handle)) != FALSE; }
const seam_closer CLOSE_HANDLE = {win32_close, nullptr};

// Held to read its attributes only, which opens no data: the system follows
// links here, and the file's own name tells where they led. A device is
// never opened, not even to be held: what its full path tells is all.
reached_entry win32_pin(void *, std::string_view name) {
  std::wstring path;
  switch (path_for_calls(name, &path)) {
  case name_for_calls::invalid:
    return {};
  case name_for_calls::device: {
    reached_entry device;
    device.reached = reach::found;
    device.kind = entry_kind::other;
    return device;
  }
  case name_for_calls::file:
    break;
  }
  const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE;
  owned_handle held(
      CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD error = GetLastError();
  BY_HANDLE_FILE_INFORMATION info{};
  if (!held.valid() || GetFileInformationByHandle(held.get(), &info) == FALSE)
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? reached_entry() : by_attributes(path);
  reached_entry entry;
  entry.reached = reach::found;
  entry.kind = GetFileType(held.get()) != FILE_TYPE_DISK                 ? entry_kind::other
               : (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? entry_kind::directory
                                                                         : entry_kind::regular_file;
  entry.writable = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) == 0;
  entry.own_name = final_name(held.get());
  entry.id = id_of(info);
  entry.pin = seam_handle(reinterpret_cast<os_handle>(held.release()), CLOSE_HANDLE);
  return entry;
}

// The same file again, for writing: the handle it is held by is reopened.
// Only the read-only mark makes a file not writable here; any other refusal
// is a failure to open it.
open_outcome win32_open_for_writing(void *, const reached_entry &entry, seam_handle *file) {
  HANDLE handle = ReOpenFile(as_handle(entry.pin.get()), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, 0);
  *file = seam_handle(reinterpret_cast<os_handle>(handle), CLOSE_HANDLE);
  return file->valid() ? open_outcome::opened : open_outcome::failed;
}

write_outcome win32_write_at(void *, os_handle file, uint64_t offset, const void *data, size_t size) {
  LARGE_INTEGER position{};
  position.QuadPart = static_cast<LONGLONG>(offset);
  if (SetFilePointerEx(as_handle(file), position, nullptr, FILE_BEGIN) == FALSE)
    return write_outcome::bad_offset;
  DWORD count = 0;
  if (WriteFile(as_handle(file), data, static_cast<DWORD>(size), &count, nullptr) == FALSE || count != size)
    return write_outcome::failed;
  return write_outcome::written;
}

}  // namespace

// Names here compare without regard to case, so no folder is ever listed.
file_ops platform_file_ops() {
  return {nullptr, path_syntax::win32, win32_pin, win32_open_for_writing, win32_write_at, nullptr, nullptr};
}
