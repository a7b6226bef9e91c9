#include <windows.h>
#include <tlhelp32.h>
#include <winternl.h>

#include "platform/nt/wide_path-win32.h"
#include "platform/process/process.h"
#include "platform/process_facts.h"
#include "platform/wine/host_process-win32.h"
#include "platform/wine/wine_signs-win32.h"
#include "text/command_line_words.h"

namespace platform {
namespace {

bool writeAll(HANDLE handle, std::string_view text) {
  while (!text.empty()) {
    DWORD written = 0;
    const DWORD chunk = text.size() > 1u << 30 ? 1u << 30 : static_cast<DWORD>(text.size());
    if (!WriteFile(handle, text.data(), chunk, &written, nullptr) || written == 0) return false;
    text.remove_prefix(written);
  }
  return true;
}

bool writeToConsole(HANDLE console, std::string_view text) {
  const std::u16string units = text::utf16FromUtf8(text);
  std::size_t done = 0;
  while (done < units.size()) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(units.size() - done > 8192 ? 8192 : units.size() - done);
    if (!WriteConsoleW(console, units.data() + done, chunk, &written, nullptr) || written == 0) return false;
    done += written;
  }
  return true;
}

std::string systemDescription(DWORD code) {
  wchar_t* buffer = nullptr;
  const DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
  const DWORD length = FormatMessageW(flags, nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::string text = length ? narrowText(buffer, length) : "error " + std::to_string(code);
  if (buffer) LocalFree(buffer);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  return text;
}

// Walks one fresh snapshot of the processes until match accepts an entry.
template <typename Match>
std::optional<PROCESSENTRY32W> findProcess(Match match) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return std::nullopt;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  std::optional<PROCESSENTRY32W> found;
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
    if (match(entry)) {
      found = entry;
      break;
    }
  }
  CloseHandle(snapshot);
  return found;
}

}  // namespace

MaybeError writeText(Stream stream, std::string_view text) {
  HANDLE handle = GetStdHandle(stream == Stream::output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return SystemError{"GetStdHandle", {}, ERROR_INVALID_HANDLE};
  DWORD mode = 0;
  const bool ok = GetConsoleMode(handle, &mode) ? writeToConsole(handle, text) : writeAll(handle, text);
  if (!ok) return SystemError{"WriteFile", {}, static_cast<long>(GetLastError())};
  return {};
}

// Nothing to settle: a write to a pipe without a reader already fails as a write.
void prepareProcess() {}

// Split here by the system's rules rather than by the shell's splitter: loading the shell
// for it alone doubles the start-up time and memory of a sweep under Wine.
std::vector<std::string> argumentWords(const StartArguments&) {
  const std::vector<std::u16string> words = text::commandLineWords(utf16Units(GetCommandLineW()));
  std::vector<std::string> result;
  for (std::size_t i = 1; i < words.size(); ++i) result.push_back(text::utf8FromUtf16(words[i]));
  return result;
}

namespace {

// The bare file name of a process's image; none when the system will not say.
std::optional<std::string> imageName(HANDLE process) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD length = static_cast<DWORD>(path.size());
    if (QueryFullProcessImageNameW(process, 0, path.data(), &length)) {
      const std::wstring_view image(path.data(), length);
      const std::wstring_view name = image.substr(image.find_last_of(L"\\/") + 1);
      return narrowText(name.data(), name.size());
    }
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || path.size() >= 32768) return std::nullopt;
    path.resize(path.size() * 2);
  }
}

// The id of the process that started process; 0 when the system names none (under Wine, a Linux
// process started it) or will not say.
DWORD parentIdOf(HANDLE process) {
  PROCESS_BASIC_INFORMATION basic{};
  if (NtQueryInformationProcess(process, ProcessBasicInformation, &basic, sizeof basic, nullptr) < 0) return 0;
  return static_cast<DWORD>(basic.InheritedFromUniqueProcessId);
}

// The bare image name of the running process of that id; empty when there is none, it has
// ended, or the system will not say.
std::string imageNameOfRunning(DWORD id) {
  if (id == 0) return {};
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, id);
  if (!process) return {};
  const bool ended = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
  const std::optional<std::string> name = ended ? std::nullopt : imageName(process);
  CloseHandle(process);
  return name.value_or("");
}

}  // namespace

// The parent's id is the process's own record; the parent is then asked directly, as a walk
// of a snapshot of every process costs Wine several milliseconds. A parent that may not be
// asked is looked for in the snapshot, which names every process.
ParentProcess parentProcess() {
  // Wine gives a process that a Linux process started no parent at all.
  const DWORD parentId = parentIdOf(GetCurrentProcess());
  if (parentId == 0) return {};
  if (HANDLE parent = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, parentId)) {
    const bool ended = WaitForSingleObject(parent, 0) == WAIT_OBJECT_0;
    const std::optional<std::string> name = ended ? std::nullopt : imageName(parent);
    const DWORD startersId = ended ? 0 : parentIdOf(parent);
    CloseHandle(parent);
    if (ended) return {ParentProcess::State::ended, {}, {}};
    if (name) return {ParentProcess::State::running, *name, imageNameOfRunning(startersId)};
  } else if (GetLastError() == ERROR_INVALID_PARAMETER) {
    return {ParentProcess::State::ended, {}, {}};  // no process has that id any more
  }
  const auto found = findProcess([&](const PROCESSENTRY32W& e) { return e.th32ProcessID == parentId; });
  if (!found) return {ParentProcess::State::ended, {}, {}};
  return {ParentProcess::State::running, narrowText(found->szExeFile, wcsnlen(found->szExeFile, MAX_PATH)),
          imageNameOfRunning(found->th32ParentProcessID)};
}

bool hasConsoleOfItsOwn() {
  DWORD attached[2];
  return GetConsoleProcessList(attached, 2) == 1;
}

void sleepSeconds(unsigned seconds) { Sleep(seconds * 1000); }

void exitProcess(int status) { ExitProcess(static_cast<UINT>(status)); }

std::optional<std::string> environmentVariable(const char* name) {
  const std::wstring wideName = wideText(name);
  std::wstring value(256, L'\0');
  for (;;) {
    SetLastError(ERROR_SUCCESS);
    const DWORD length = GetEnvironmentVariableW(wideName.c_str(), value.data(), static_cast<DWORD>(value.size()));
    if (length == 0) {
      if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
      return std::string();
    }
    if (length < value.size()) return narrowText(value.data(), length);
    value.resize(length);
  }
}

ProcessFacts processFacts() {
  ProcessFacts facts;
  facts.underWine = recognisesWine(wineSigns());
  if (!facts.underWine) return facts;
  facts.hostProcessId = ownHostProcessId();
  facts.hostMountTable = hostMountTablePath(facts.hostProcessId);
  return facts;
}

AppendOutcome appendToFile(const std::string& path, std::string_view text) {
  HANDLE file = CreateFileW(widePath(path).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {AppendOutcome::Kind::notOpened, systemDescription(GetLastError())};
  const bool written = writeAll(file, text);
  const DWORD code = GetLastError();
  CloseHandle(file);
  if (!written) return {AppendOutcome::Kind::notWritten, systemDescription(code)};
  return {};
}

}  // namespace platform
