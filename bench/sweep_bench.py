#!/usr/bin/env python3
"""Times tarnSweep against GNU find doing the same job on an installation-like tree.

For each size, it lays out a template tree once, then for every run copies it afresh (a sweep
destroys its input) and times only the sweep, as a whole process. The two commands alternate,
the first pair is a warm-up, and after every pair both results must be the same tree. A chain
of nested folders, one removable file in each, is laid out afresh for every run instead (no
copying tool goes that deep), and must be swept away entirely by both.

Usage: bench/run [--sizes 10000,100000] [--chain 16000] [--flat 1000000] [--users 20000,100000] [--runs 5]
                 [--program build/native/tarnSweep] [--against OTHER_BUILD]

--against OTHER_BUILD times the program against another build of itself (an older one, say)
instead of find, the same way: the ratio is then the program's time over the other build's.

--flat N also sweeps one single folder of N files (60% removable), for the memory that a
huge folder costs.

--users N,M times the start in an empty folder with N (then M) more users listed in a password
file bound over /etc/passwd in a private mount namespace (both commands run in it; it needs
the right to make one), their homes in /home and then over 1000 folders below it.

With --windows it times the Windows program under Wine instead, against the plainest Windows
sweep (bench/plain_sweep-win32.cpp: full paths, no link checks): first the cost of a start in
an empty folder, time and peak memory, then the tree of 10,000 files, chains of 400 and
1,000 nested folders with one removable file in each, and one folder of 16,000 names ending in
a dot."""

import argparse
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

REMOVABLE = [".bin", ".csv", ".dat", ".dcache", ".log", ".psolib", ".xpak", ".xpakdata", ""]
KEPT = [".exe", ".dll", ".pak", ".txt"]

# The same job for find: listed extensions and names without a dot, then folders left empty,
# never the starting folder. -depth handles a folder's entries before the folder itself.
FIND_JOB = ["find", ".", "-mindepth", "1", "-depth", "(",
            "(", "(", "-type", "f", "-o", "-type", "l", ")",
            "(", *sum((["-name", "*" + e, "-o"] for e in REMOVABLE if e), []), "!", "-name", "*.*", ")",
            "-delete", ")",
            "-o", "(", "-type", "d", "-empty", "-delete", ")", ")"]


def lay_out(root, files, seed=1):
    """files empty files in about files/100 folders three levels deep; 60% removable; one in
    ten leaf folders holds only removable files, so it empties out entirely."""
    rng = random.Random(seed)
    leaves = max(1, files // 100)
    fan = max(1, round(leaves ** (1 / 3)))
    folders = [os.path.join(root, "d%02d" % a, "e%02d" % b, "f%02d" % c)
               for a in range(fan) for b in range(fan) for c in range(fan)]
    for folder in folders:
        os.makedirs(folder)
    for i in range(files):
        folder_index = i % len(folders)
        only_removable = folder_index % 10 == 0
        ext = rng.choice(REMOVABLE) if only_removable or rng.random() < 0.6 else rng.choice(KEPT)
        open(os.path.join(folders[folder_index], "asset_%07d%s" % (i, ext)), "wb").close()
    return len(folders)


def lay_out_chain(root, depth):
    """depth nested folders below root, one removable file in each; made through folder
    descriptors, as no path that long can be named in one call."""
    os.makedirs(root)
    fd = os.open(root, os.O_RDONLY | os.O_DIRECTORY)
    for _ in range(depth):
        os.mkdir("d", dir_fd=fd)
        deeper = os.open("d", os.O_RDONLY | os.O_DIRECTORY, dir_fd=fd)
        os.close(os.open("level.log", os.O_CREAT | os.O_WRONLY, dir_fd=deeper))
        os.close(fd)
        fd = deeper
    os.close(fd)


def lay_out_flat(root, files, seed=1):
    """files empty files in root itself, 60% removable: the memory a single huge folder costs."""
    rng = random.Random(seed)
    os.makedirs(root)
    for i in range(files):
        ext = rng.choice(REMOVABLE) if rng.random() < 0.6 else rng.choice(KEPT)
        open(os.path.join(root, "asset_%07d%s" % (i, ext)), "wb").close()


def lay_out_dotted(root, files):
    """files empty files in root itself, every name ending in a dot (kept: its extension is the
    lone dot), so that under Wine each may resolve like another: the cost of telling them apart."""
    os.makedirs(root)
    for i in range(files):
        open(os.path.join(root, "asset_%07d." % i), "wb").close()


def entries_below(root):
    """Every path below root, relative; read through folder descriptors, so any depth works."""
    out, pending = [], [(os.open(root, os.O_RDONLY | os.O_DIRECTORY), "")]
    while pending:
        fd, rel = pending.pop()
        try:
            for entry in os.scandir(fd):
                out.append(rel + entry.name)
                if entry.is_dir(follow_symlinks=False):
                    sub = os.open(entry.name, os.O_RDONLY | os.O_DIRECTORY | os.O_NOFOLLOW, dir_fd=fd)
                    pending.append((sub, rel + entry.name + "/"))
        finally:
            os.close(fd)
    return sorted(out)


def timed(command, cwd, peak_memory, inside=None):
    """Wall time and peak resident size (KiB) of one whole process, started through a small
    helper that measures its peak (both commands pay the same for it), and through inside(cwd)
    (a command that enters a mount namespace there) when given."""
    started = time.perf_counter()
    done = subprocess.run([*(inside(cwd) if inside else []), peak_memory] + command, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    elapsed = time.perf_counter() - started
    if done.returncode != 0:
        sys.exit(f"bench: {command[0]} failed: " + done.stderr.decode(errors="replace").strip())
    return elapsed, int(done.stderr.split()[-1])


def measure(prepare, runs, program, peer, peak_memory, scratch, inside=None):
    """Times the program and its peer (a name and a command) on trees that prepare(path) lays
    out afresh for every run."""
    commands = {"tarnSweep": [program], peer[0]: peer[1]}
    times = {name: [] for name in commands}
    peaks = {name: [] for name in commands}
    ratios = []
    for run in range(runs + 1):
        order = list(commands) if run % 2 == 0 else list(reversed(commands))
        left = {}
        for name in order:
            work = os.path.join(scratch, "run-" + name)
            prepare(work)
            elapsed, peak = timed(commands[name], work, peak_memory, inside)
            left[name] = entries_below(work)
            subprocess.run(["rm", "-rf", work], check=True)
            if run > 0:
                times[name].append(elapsed)
                peaks[name].append(peak)
        if left["tarnSweep"] != left[peer[0]]:
            sys.exit("bench: the two sweeps left different trees")
        if run > 0:
            ratios.append(times["tarnSweep"][-1] / times[peer[0]][-1])
    return {"ratio": statistics.median(ratios), "times": {n: statistics.median(t) for n, t in times.items()},
            "peaks": {n: max(p) for n, p in peaks.items()}, "left": len(left[peer[0]])}


def measure_tree(size, runs, program, peer, peak_memory, scratch):
    template = os.path.join(scratch, "template")
    lay_out(template, size)
    entries = len(entries_below(template))
    r = measure(lambda work: subprocess.run(["cp", "-a", template, work], check=True), runs, program, peer, peak_memory,
                scratch)
    shutil.rmtree(template)
    return {**r, "files": size, "entries": entries}


def measure_flat(size, runs, program, peer, peak_memory, scratch):
    template = os.path.join(scratch, "template")
    lay_out_flat(template, size)
    r = measure(lambda work: subprocess.run(["cp", "-a", template, work], check=True), runs, program, peer, peak_memory,
                scratch)
    shutil.rmtree(template)
    return {**r, "files": size, "entries": size}


def measure_chain(depth, runs, program, peer, peak_memory, scratch):
    r = measure(lambda work: lay_out_chain(work, depth), runs, program, peer, peak_memory, scratch)
    if r["left"]:
        sys.exit("bench: the chain was not swept away entirely")
    return {**r, "files": depth, "entries": 2 * depth}


def measure_empty(runs, program, peer, peak_memory, scratch):
    """The start-up alone, the start-folder check included: an empty folder."""
    r = measure(os.makedirs, runs, program, peer, peak_memory, scratch)
    return {**r, "files": 0, "entries": 0}


def password_file(users, parents):
    """The system's own password file with users more entries, their homes spread over parents
    folders of /home, none of which exists."""
    with open("/etc/passwd") as own:
        lines = [own.read().rstrip("\n")]
    for i in range(users):
        home = "/home/user%d" % i if parents == 1 else "/home/g%d/user%d" % (i % parents, i)
        lines.append("user%d:x:%d:%d::%s:/bin/sh" % (i, 100000 + i, 100000 + i, home))
    return "\n".join(lines) + "\n"


def measure_users(users, parents, runs, program, peer, peak_memory, scratch):
    """The start-up in an empty folder on a machine that lists many users: a password file of
    that many entries bound over /etc/passwd in a private mount namespace, both commands started
    in it; none, said on standard error, where no such namespace may be made (not root)."""
    listed = os.path.join(scratch, "passwd")
    with open(listed, "w") as out:
        out.write(password_file(users, parents))
    holder = subprocess.Popen(["unshare", "--mount", "--propagation", "private", "sh", "-c",
                               'mount --bind "$0" /etc/passwd && echo ready && exec cat', listed],
                              stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    try:
        if holder.stdout.readline().strip() != b"ready":
            print("bench: users rows left out: no private mount namespace for the password file: "
                  + holder.stderr.read().decode().strip(), file=sys.stderr)
            return None
        def inside(cwd):  # entering the namespace leaves the process in its root otherwise
            return ["nsenter", "--target", str(holder.pid), "--mount", "--wd=" + cwd, "--"]
        r = measure(os.makedirs, runs, program, peer, peak_memory, scratch, inside)
    finally:
        holder.stdin.close()
        holder.wait()
    return {**r, "files": 0, "entries": 0}


def report(label, r, peer):
    per = {n: "%.0f" % (r["times"][n] / r["entries"] * 1e9) if r["entries"] else "-" for n in r["times"]}
    print(f"{label:>15} {r['entries']:>9} {r['left']:>8} {r['times']['tarnSweep']:>9.4f}s {r['times'][peer]:>9.4f}s "
          f"{r['ratio']:>6.2f} {per['tarnSweep']:>12} {per[peer]:>14} {r['peaks']['tarnSweep']:>12} {r['peaks'][peer]:>14}")


def wall_time(command, cwd, env):
    started = time.perf_counter()
    done = subprocess.run(command, cwd=cwd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    elapsed = time.perf_counter() - started
    if done.returncode != 0:
        sys.exit(f"bench: {command[-1]} failed")
    return elapsed


def measure_windows(name, lay_out_template, runs, commands, env, scratch):
    """Median wall times of the Windows commands, alternating, and the median of their ratios
    (first command over second); after every pair both must have left the same tree."""
    template = os.path.join(scratch, "template")
    lay_out_template(template)
    entries = len(entries_below(template))
    names = list(commands)
    times = {n: [] for n in names}
    ratios = []
    for run in range(runs + 1):
        left = {}
        for n in names if run % 2 == 0 else reversed(names):
            work = os.path.join(scratch, "run-" + n)
            subprocess.run(["cp", "-a", template, work], check=True)
            elapsed = wall_time(commands[n], work, env)
            left[n] = entries_below(work)
            subprocess.run(["rm", "-rf", work], check=True)
            if run > 0:
                times[n].append(elapsed)
        if left[names[0]] != left[names[1]]:
            sys.exit(f"bench: the two sweeps left different trees on {name}")
        if run > 0:
            ratios.append(times[names[0]][-1] / times[names[1]][-1])
    subprocess.run(["rm", "-rf", template], check=True)  # any depth, unlike shutil
    return {"name": name, "entries": entries, "left": len(left[names[0]]), "ratio": statistics.median(ratios),
            "times": {n: statistics.median(t) for n, t in times.items()}}


def measure_windows_startup(runs, commands, env, peak_memory, scratch):
    """The fixed cost of a start: each command in an empty folder, alternating; median wall
    times, the median of their ratios and each one's highest peak resident size (KiB)."""
    empty = os.path.join(scratch, "empty")
    os.mkdir(empty)
    names = list(commands)
    times, peaks = {n: [] for n in names}, {n: [] for n in names}
    ratios = []
    for run in range(runs + 1):
        for n in names if run % 2 == 0 else reversed(names):
            with open(os.path.join(scratch, "peak"), "w+b") as report:
                # The report goes to a file: a pipe would be held open by Wine's server.
                started = time.perf_counter()
                done = subprocess.run([peak_memory] + commands[n], cwd=empty, env=env, stdout=subprocess.DEVNULL,
                                      stderr=report)
                elapsed = time.perf_counter() - started
                report.seek(0)
                peak = int(report.read().split()[-1])
            if done.returncode != 0 or os.listdir(empty):
                sys.exit(f"bench: {n} failed in an empty folder")
            if run > 0:
                times[n].append(elapsed)
                peaks[n].append(peak)
        if run > 0:
            ratios.append(times[names[0]][-1] / times[names[1]][-1])
    return {"ratio": statistics.median(ratios), "times": {n: statistics.median(t) for n, t in times.items()},
            "peaks": {n: max(p) for n, p in peaks.items()}}


def main_windows(args):
    here = os.path.dirname(os.path.abspath(__file__))
    build = os.path.join(here, "..", "build", "windows")
    wine_run = os.path.join(here, "..", "scripts", "wine-run")
    env = dict(os.environ, WINEPREFIX=os.path.abspath(os.path.join(build, "wine-prefix")))
    commands = {"tarnSweep": [wine_run, os.path.abspath(args.program or os.path.join(build, "tarnSweep.exe"))],
                "plain": [wine_run, os.path.abspath(os.path.join(build, "bench", "plain_sweep.exe"))]}
    server = shutil.which("wineserver") or "/usr/lib/wine/wineserver"
    subprocess.run([os.path.join(here, "..", "scripts", "wine-prefix-up")], env=env, check=True)
    subprocess.run([server, "-p"], env=env, check=True)  # one server for every run, as in everyday use
    print(f"machine: {os.cpu_count()} cores; {args.runs} counted runs per command after a warm-up, under Wine; "
          "tarnSweep and the plain sweep alternate")
    print(f"{'tree':>22} {'entries':>9} {'left':>8} {'tarnSweep':>10} {'plain':>10} {'ratio':>6}")
    try:
        with tempfile.TemporaryDirectory(prefix="tarnsweep-bench-") as scratch:
            r = measure_windows_startup(args.runs, commands, env, os.path.abspath(args.peak_memory), scratch)
        print(f"{'start-up, empty folder':>22} {0:>9} {0:>8} {r['times']['tarnSweep']:>9.3f}s "
              f"{r['times']['plain']:>9.3f}s {r['ratio']:>6.2f}   peak KiB {r['peaks']['tarnSweep']} against "
              f"{r['peaks']['plain']} ({r['peaks']['tarnSweep'] / r['peaks']['plain']:.2f})")
        trees = [("10000 files", lambda root: lay_out(root, 10000)),
                 ("chain of 400 folders", lambda root: lay_out_chain(root, 400)),
                 ("chain of 1000 folders", lambda root: lay_out_chain(root, 1000)),
                 ("16000 names ending in .", lambda root: lay_out_dotted(root, 16000))]
        for name, lay_out_template in [] if args.startup_only else trees:
            with tempfile.TemporaryDirectory(prefix="tarnsweep-bench-") as scratch:
                r = measure_windows(name, lay_out_template, args.runs, commands, env, scratch)
            print(f"{r['name']:>22} {r['entries']:>9} {r['left']:>8} {r['times']['tarnSweep']:>9.3f}s "
                  f"{r['times']['plain']:>9.3f}s {r['ratio']:>6.2f}")
    finally:
        subprocess.run([server, "-k"], env=env)
    print("ratio: median over the runs of tarnSweep's wall time divided by the plain sweep's in the same pair")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--sizes", default="10000,100000", help="files per tree, comma-separated (e.g. 10000,100000,1000000)")
    parser.add_argument("--chain", type=int, default=16000, help="depth of the chain of nested folders (0: none)")
    parser.add_argument("--flat", type=int, default=0, help="files in one single folder (0: none; e.g. 1000000)")
    parser.add_argument("--users", default="20000,100000",
                        help="start-ups in an empty folder with that many users listed, their homes in one folder "
                             "and over 1000 (comma-separated; empty: none)")
    parser.add_argument("--runs", type=int, default=5, help="counted runs per command and size, after one warm-up")
    build = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "build", "native")
    parser.add_argument("--program", default=None, help="the program to time (default: the build's own)")
    parser.add_argument("--against", default=None, help="another build of the program to time it against, instead of find")
    parser.add_argument("--peak-memory", default=os.path.join(build, "bench", "peak_memory"))
    parser.add_argument("--windows", action="store_true", help="the Windows program under Wine against a plain Windows sweep")
    parser.add_argument("--startup-only", action="store_true", help="with --windows: only the start in an empty folder")
    args = parser.parse_args()
    if args.windows:
        return main_windows(args)
    program, peak_memory = os.path.abspath(args.program or os.path.join(build, "tarnSweep")), os.path.abspath(args.peak_memory)
    peer = ("other", [os.path.abspath(args.against)]) if args.against else ("find", FIND_JOB)
    name = peer[0]
    print(f"machine: {os.cpu_count()} cores; {args.runs} counted runs per command after a warm-up; tarnSweep and {name} alternate")
    print(f"{'files':>15} {'entries':>9} {'left':>8} {'tarnSweep':>10} {name:>10} {'ratio':>6} "
          f"{'ns/entry ts':>12} {'ns/entry ' + name:>14} {'peak KiB ts':>12} {'peak KiB ' + name:>14}")
    with tempfile.TemporaryDirectory(prefix="tarnsweep-bench-") as scratch:
        report("empty", measure_empty(max(args.runs, 50), program, peer, peak_memory, scratch), name)
    for users, parents in [(int(u), p) for u in args.users.split(",") if u for p in (1, 1000)]:
        with tempfile.TemporaryDirectory(prefix="tarnsweep-bench-") as scratch:
            r = measure_users(users, parents, max(args.runs, 20), program, peer, peak_memory, scratch)
        if r is None:
            break
        report(f"{users // 1000}k users/{parents}", r, name)
    for size in (int(s) for s in args.sizes.split(",") if s):
        with tempfile.TemporaryDirectory(prefix="tarnsweep-bench-") as scratch:
            report(str(size), measure_tree(size, args.runs, program, peer, peak_memory, scratch), name)
    if args.flat:
        with tempfile.TemporaryDirectory(prefix="tarnsweep-bench-") as scratch:
            report(f"flat {args.flat}", measure_flat(args.flat, args.runs, program, peer, peak_memory, scratch), name)
    if args.chain:
        with tempfile.TemporaryDirectory(prefix="tarnsweep-bench-") as scratch:
            report(f"chain {args.chain}", measure_chain(args.chain, args.runs, program, peer, peak_memory, scratch), name)
    print(f"ratio: median over the runs of tarnSweep's wall time divided by {name}'s in the same pair "
          f"(below 1: tarnSweep is faster)")
    if args.chain:
        print("chain: that many nested folders with one removable file in each, all swept away")
    if args.users:
        print("N users/P: an empty folder, with N more users in /etc/passwd, their homes (none there) in P folders")


if __name__ == "__main__":
    main()
