#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "linux_texts/mount_info.h"
#include "platform/process_facts.h"
#include "start_check/folder_identity.h"

namespace platform {

// What the host's kernel tells of the Linux process that runs this program under Wine. Wine's
// server, not the program, opens every file, so "/proc/self" opened names the server; these
// go by the program's own Linux process id, which the facts hold.

// The id of this program's own Linux process on the host, looked for anew at each call (the
// facts keep it); none when it cannot be told.
std::optional<std::uint32_t> ownHostProcessId();

// True when the open folder is the very folder the process stands in on the host; false when
// it is another one or that cannot be told.
bool isHostWorkingDirectory(HANDLE folder, const ProcessFacts& facts);

// The Linux path of the folder the process stands in on the host when its Windows path is too
// long for Wine to start a program in (Wine starts it in its Windows folder instead); none when
// it is not, or that cannot be told.
std::optional<std::string> hostWorkingDirectoryWineCannotEnter(const ProcessFacts& facts);

// The real user id of the process on the host: whose home the caller's is, as the Linux
// program asks; none when it cannot be told.
std::optional<std::uint32_t> hostUserId();

// The environment the process was started with on the host, as its starter gave it (Wine keeps
// some variables, PWD among them, from the program's own environment): the kernel's text of it,
// read anew at each call; none when it cannot be read.
std::optional<std::string> hostEnvironment(const ProcessFacts& facts);

// Wine's NT name for a Linux path of the host ("\??\Z:\usr"); none when Wine cannot tell.
std::optional<std::wstring> hostNtName(const std::string& linuxPath);

// The mounts of the table the facts name (see hostMountTablePath), as the host names them; none
// when it cannot be read.
std::optional<std::vector<linux_texts::Mount>> hostMounts(const ProcessFacts& facts);

// What the host knows an open folder by: its file system and inode, as the Linux program
// compares folders (on a file system without an id of its own, with Wine's name for it too);
// none when Wine cannot tell.
std::optional<start_check::FolderIdentity> hostIdentityOf(HANDLE folder);

// True when two open folders are one folder of the host; false when they are not, or that
// cannot be told.
bool isSameHostFolder(HANDLE a, HANDLE b);

// The host's inode of an open folder: cheap to ask, unlike its device (Wine asks its mount
// manager for that); none when Wine cannot tell.
std::optional<std::uint64_t> hostInodeOf(HANDLE folder);

// The Linux path of the mount table of the mount namespace Wine's server opens files in: the
// process's own ("/proc/PID/mountinfo", of the host process hostProcessId) when the server
// shares its namespace, the server's ("/proc/self/mountinfo" as the server opens it) when it
// does not; none when that cannot be told. Told anew at each call: the facts keep it.
std::optional<std::string> hostMountTablePath(std::optional<std::uint32_t> hostProcessId);

// The mount points in the text of a mount table, each as the NT name Wine gives a folder it
// opens there ("\??\Z:\...").
std::vector<std::wstring> mountPointsInTable(const std::string& table);

}  // namespace platform
