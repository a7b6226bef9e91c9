"""Each folder of src/ includes only what the layout allows it: the install cleaner and the
start check see the system only through the platform's interfaces, and the pure code (text/,
windows_names/, start_check/) none of it; no folder but platform/ includes a header of the
system itself. Prints every include that breaks the rule; status 1 when any does."""

import pathlib
import re
import sys

# What the files of each folder may include from src/: a folder, or one header of another.
ALLOWED = {
    "text": ["text/"],
    "windows_names": ["windows_names/", "text/"],
    "start_check": ["start_check/", "text/"],
    "clean": ["clean/", "platform/folder_stack.h", "platform/listing.h", "platform/error.h"],
    "cli": ["cli/", "text/", "platform/process.h"],
    "cmd": ["cmd/", "cli/", "clean/", "start_check/", "platform/", "text/"],
    "platform": ["platform/", "start_check/", "windows_names/", "text/"],
    "resources": [],
    ".": ["cmd/", "platform/process.h"],  # main.cpp
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
# The system's own headers, Windows' and POSIX's: only the platform layer calls the system.
SYSTEM_INCLUDE = re.compile(r'^\s*#\s*include\s+<((?:windows|winternl|winioctl|tlhelp32|ntstatus|shlobj|knownfolders|'
                            r'unistd|fcntl|dirent|dlfcn|pwd|grp|poll|signal|termios)\.h|(?:sys|linux|asm)/[^>]+)>', re.M)


def broken(source_root):
    for path in sorted(source_root.rglob("*")):
        if path.suffix not in (".cpp", ".h", ".inc") or not path.is_file():
            continue
        folder = path.parent.relative_to(source_root).as_posix()
        allowed = ALLOWED.get(folder)
        if allowed is None:
            yield "%s: a folder the layout does not name" % path.relative_to(source_root)
            continue
        text = path.read_text(encoding="utf-8")
        if folder != "platform":
            for included in SYSTEM_INCLUDE.findall(text):
                yield "%s: includes the system's %s" % (path.relative_to(source_root), included)
        for included in INCLUDE.findall(text):
            if "/" not in included:
                continue  # a file beside it (printable_ranges.inc)
            if not any(included == rule or (rule.endswith("/") and included.startswith(rule)) for rule in allowed):
                yield "%s: includes %s" % (path.relative_to(source_root), included)


def main():
    source_root = pathlib.Path(sys.argv[1])
    faults = list(broken(source_root))
    for fault in faults:
        print(fault)
    print("%d includes outside the layout" % len(faults))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
