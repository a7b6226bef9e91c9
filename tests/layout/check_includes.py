"""Each folder of src/ includes only what the layout allows it: the install cleaner and the
start check see the system only through the platform's interfaces, the pure code (text/,
linux_texts/, windows_names/, start_check/) none of it, and within the platform the walk's
layer and the start check's sources never each other; no folder but platform/ and its parts
includes a header of the system itself. The table runs one way only, and so do the files: no
piece of code (a header with its sources) reaches itself again through what it includes.
Prints every include that breaks the rule; status 1 when any does."""

import pathlib
import re
import sys

# What the files of each folder may include from src/: a folder ("x/", its own files, not its
# parts'), or one header of another. Lower folders come first; none may name a later one.
ALLOWED = {
    "text": ["text/"],
    "linux_texts": ["linux_texts/", "text/"],
    "windows_names": ["windows_names/", "text/"],
    "start_check": ["start_check/", "linux_texts/", "text/"],
    # What every part of the platform uses: errors as values, the facts of the process.
    "platform": ["platform/"],
    # The native calls of Windows, their status codes and handles, wide paths.
    "platform/nt": ["platform/nt/", "platform/", "windows_names/", "text/"],
    # Wine's host: the program's own Linux process, the host's files, Wine's signs.
    "platform/wine": ["platform/wine/", "platform/nt/", "platform/", "linux_texts/", "text/",
                      "start_check/answer.h", "start_check/folder_identity.h"],
    # The process: its words, its streams, its parent, its end.
    "platform/process": ["platform/process/", "platform/wine/", "platform/nt/", "platform/", "text/"],
    # The start: opened once, the working directory, what a folder is known by, names on a path.
    "platform/start": ["platform/start/", "platform/process/", "platform/wine/", "platform/nt/", "platform/",
                       "start_check/folder_identity.h", "text/"],
    # The walk's layer: the folder stack, listings, removal, the Wine guard.
    "platform/walk": ["platform/walk/", "platform/start/", "platform/wine/", "platform/nt/", "platform/",
                      "linux_texts/", "windows_names/", "text/"],
    # The start check's sources: the Linux hosts, the Windows folders, the registry.
    "platform/sources": ["platform/sources/", "platform/start/", "platform/process/", "platform/wine/",
                         "platform/nt/", "platform/", "start_check/", "linux_texts/", "windows_names/", "text/"],
    "clean": ["clean/", "platform/walk/folder_stack.h", "platform/walk/listing.h", "platform/error.h"],
    "cli": ["cli/", "text/", "platform/process/process.h", "platform/process_facts.h"],
    "cmd": ["cmd/", "cli/", "clean/", "start_check/", "platform/", "platform/process/", "platform/walk/",
            "platform/sources/", "text/"],
    "resources": [],
    ".": ["cmd/", "platform/process/process.h"],  # main.cpp
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
# The system's own headers, Windows' and POSIX's: only the platform layer calls the system.
SYSTEM_INCLUDE = re.compile(r'^\s*#\s*include\s+<((?:windows|winternl|winioctl|tlhelp32|ntstatus|shlobj|knownfolders|'
                            r'unistd|fcntl|dirent|dlfcn|pwd|grp|poll|signal|termios)\.h|(?:sys|linux|asm)/[^>]+)>', re.M)


def folder_of(included):
    return included.rsplit("/", 1)[0] if "/" in included else "."


def allows(rule, included):
    if rule.endswith("/"):
        return folder_of(included) == rule[:-1]
    return included == rule


def table_faults():
    """A folder that names one of its own or a later folder would let includes run back up."""
    order = list(ALLOWED)
    for position, (folder, rules) in enumerate(ALLOWED.items()):
        for rule in rules:
            named = rule[:-1] if rule.endswith("/") else folder_of(rule)
            if named != folder and named in ALLOWED and order.index(named) > position:
                yield "layout table: %s may include the later folder %s" % (folder, named)


def piece_of(relative):
    """A header and its sources are one piece: folder_stack.h, folder_stack-posix.cpp."""
    stem = re.sub(r"-(posix|linux|win32)$", "", relative.rsplit(".", 1)[0])
    return stem


def cycle_faults(edges):
    """Every cycle of pieces, each once, found by a depth-first walk."""
    state, stack = {}, []

    def visit(piece):
        state[piece] = "open"
        stack.append(piece)
        for nxt in sorted(edges.get(piece, ())):
            if state.get(nxt) == "open":
                yield "include cycle: " + " -> ".join(stack[stack.index(nxt):] + [nxt])
            elif nxt not in state:
                yield from visit(nxt)
        stack.pop()
        state[piece] = "done"

    for piece in sorted(edges):
        if piece not in state:
            yield from visit(piece)


def broken(source_root):
    yield from table_faults()
    edges = {}
    for path in sorted(source_root.rglob("*")):
        if path.suffix not in (".cpp", ".h", ".inc") or not path.is_file():
            continue
        relative = path.relative_to(source_root).as_posix()
        folder = folder_of(relative)
        allowed = ALLOWED.get(folder)
        if allowed is None:
            yield "%s: a folder the layout does not name" % relative
            continue
        text = path.read_text(encoding="utf-8")
        if folder != "platform" and not folder.startswith("platform/"):
            for included in SYSTEM_INCLUDE.findall(text):
                yield "%s: includes the system's %s" % (relative, included)
        for included in INCLUDE.findall(text):
            if "/" not in included:
                continue  # a file beside it (printable_ranges.inc)
            if piece_of(included) != piece_of(relative):
                edges.setdefault(piece_of(relative), set()).add(piece_of(included))
            if not any(allows(rule, included) for rule in allowed):
                yield "%s: includes %s" % (relative, included)
    yield from cycle_faults(edges)


def main():
    source_root = pathlib.Path(sys.argv[1])
    faults = list(broken(source_root))
    for fault in faults:
        print(fault)
    print("%d includes outside the layout" % len(faults))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
