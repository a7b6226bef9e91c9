"""Folders a sweep must never start in, as one table run on both programs: the Linux program
natively and the Windows program under Wine, which judges the Linux host by the same rules.
Each refusal is one line and status 1 with nothing touched; each kind of place a game is
installed in is swept as ever. Everything runs as root in a private mount namespace whose
password file lists a player's home and another user's, both in a temporary folder, with
temporary folders bound over /media and /run; HOME names a folder outside what is compared.
Under Wine the Windows program's own C: drive (the test prefix's) has rows of its own. Last, on
the Linux program, the table's refusals where a source cannot tell (a call refused, too few
descriptors) and a start judged at once where a share named elsewhere does not answer."""

import os
import re
import subprocess
import sys
import tempfile
import unittest

from harness import (HELPERS, ON_WINDOWS, PROGRAM, SANITIZED, MountNamespace, OwnWineServer, Result, TreeTestCase, make_tree,
                     remove_tree, snapshot)
from test_start_folder import (FIXTURE, SWEPT, home_elsewhere, inventory, mount_password_file, outside, refusal,
                               wine_profile_name, write_text)

PERSONAL = "a personal folder such as Desktop or Documents"
SAVES = "a folder of saved games"
DATA = "a folder of application settings and data"
STEAM = "Steam's own folder"
LIBRARY = "a Steam library (it holds a steamapps folder)"
IN_LIBRARY = "inside a Steam library but outside any game's folder"
PREFIX = "a Wine prefix (it holds the drive_c and registry of Windows programs)"
LAUNCHER = "a launcher's folder of games (each game has a folder of its own in it)"
SANDBOXED = "a folder of sandboxed applications and their data"
DRIVES = "the folder removable drives are mounted in"
TRASH = "the trash"
WINDOWS = "the Windows folder"
INSIDE_WINDOWS = "inside the Windows folder"
PROGRAM_FILES = "a Program Files folder"
PROFILES = "the folder of user profiles"
A_HOME = "a user's home folder"
ABOVE_HOMES = "above a user's home folder"
HIDDEN = "inside your hidden settings folder "
PROGRAMS = "a folder of your programs (on PATH)"
IN_HOME = "inside the home folder of another user "
SYSTEM = "inside the system's folders"
MOUNT = "the root of a mounted file system"

# A folder is written from where it lies: "~/" the player's home, "T/" the temporary folder,
# "/" the Linux host's root (/media and /run are bound to folders of the temporary folder), and
# "C:/" the Windows program's own drive (under Wine only; {profile} is the test prefix's profile).
FLATPAK = "~/.var/app/com.valvesoftware.Steam"
WINE = "~/.wine/drive_c"
PROTON = "T/SteamLibrary/steamapps/compatdata/440/pfx"
REFUSED = [
    # A Wine prefix: ~/.wine whatever it holds, a folder that holds system.reg and drive_c, and
    # in drive_c what Windows refuses.
    ("~/.wine", PREFIX),
    ("T/prefixes/other", PREFIX),
    ("~/Games/Heroic/Prefixes/Game", PREFIX),
    (PROTON, PREFIX),
    (WINE, "the root of a drive"),
    (WINE + "/windows", WINDOWS),
    (WINE + "/windows/Temp", INSIDE_WINDOWS),
    (WINE + "/windows/Fonts", INSIDE_WINDOWS),
    (WINE + "/windows/system32/drivers/etc", INSIDE_WINDOWS),
    ("T/prefixes/other/drive_c/windows", WINDOWS),
    (WINE + "/Program Files", PROGRAM_FILES),
    (WINE + "/Program Files (x86)", PROGRAM_FILES),
    (WINE + "/Program Files/Common Files", PROGRAM_FILES),
    (WINE + "/ProgramData", DATA),
    (WINE + "/users", PROFILES),
    (WINE + "/users/player", A_HOME),
    (WINE + "/users/player/Documents", PERSONAL),
    (WINE + "/users/player/AppData/Roaming", DATA),
    (WINE + "/users/player/Saved Games", SAVES),
    (WINE + "/users/player/Saved Games/Game/slots", SAVES),
    (WINE + "/users/player/Documents/My Games", SAVES),
    (WINE + "/users/player/Documents/My Games/Game", SAVES),
    (WINE + "/Games", LAUNCHER),
    (WINE + "/GOG Games", LAUNCHER),
    (WINE + "/users/player/Games", LAUNCHER),
    # Saves, and Steam's own settings and logs.
    ("~/.local/share/Steam/userdata", SAVES),
    ("~/.local/share/Steam/userdata/1234/440/remote", SAVES),
    ("~/.local/share/Steam/config", STEAM),
    ("~/.local/share/Steam/config/htmlcache", STEAM),
    ("~/.local/share/Steam/logs", STEAM),
    ("T/SteamLibrary/userdata/1234", SAVES),
    # Another launcher's folder of games, one folder too high.
    ("~/Games", LAUNCHER),
    ("~/GOG Games", LAUNCHER),
    ("~/Games/Heroic", LAUNCHER),
    ("~/Games/Heroic/Prefixes", LAUNCHER),
    ("T/srv/homes/staff/alice/Games", LAUNCHER),
    # The folders removable drives are mounted in.
    ("/media", DRIVES),
    ("/media/player", DRIVES),
    ("/run/media", DRIVES),
    ("/run/media/player", DRIVES),
    ("/run/media/mmcblk0p1", LIBRARY),  # a Steam Deck's SD card: a library says better what it is
    # Sandboxed packages' folders, where Flatpak and Snap Steam keep other games' data and saves.
    ("~/.var", SANDBOXED),
    ("~/.var/app", SANDBOXED),
    (FLATPAK, SANDBOXED),
    (FLATPAK + "/data", SANDBOXED),
    (FLATPAK + "/config", SANDBOXED),
    (FLATPAK + "/cache", SANDBOXED),
    (FLATPAK + "/.local", SANDBOXED),
    (FLATPAK + "/.local/share", SANDBOXED),
    (FLATPAK + "/.local/share/Steam", STEAM),  # it holds Steam's userdata beside its library
    (FLATPAK + "/.local/share/Steam/userdata", SAVES),
    ("~/snap", SANDBOXED),
    ("~/snap/steam", SANDBOXED),
    ("~/snap/steam/common", SANDBOXED),
    ("~/snap/steam/common/.local/share/Steam", STEAM),  # a sandboxed home is a home
    # The trash, and the folders user-dirs.dirs names besides the usual ones.
    ("~/.local/share/Trash", TRASH),
    ("~/.local/share/Trash/files", TRASH),
    ("~/Templates", PERSONAL),
    ("~/Public", PERSONAL),
    ("~/Vorlagen", PERSONAL),
    ("~/Shared", PERSONAL),
    # Folders other users' homes lie in, at any depth.
    ("T/srv/homes/staff", PROFILES),
    ("T/srv/homes", ABOVE_HOMES),
    ("T/srv", ABOVE_HOMES),
    # The Windows program's own Windows folder and everything below it, Common Files, saves, and
    # a drive's or a profile's folder of games.
    ("C:/windows/Temp", INSIDE_WINDOWS),
    ("C:/windows/Fonts", INSIDE_WINDOWS),
    ("C:/windows/system32/drivers", INSIDE_WINDOWS),
    ("C:/Program Files/Common Files", PROGRAM_FILES),
    ("C:/users/{profile}/Saved Games/Game/slots", SAVES),
    ("C:/Games", LAUNCHER),
    ("C:/GOG Games", LAUNCHER),
    ("C:/users/{profile}/Games", LAUNCHER),
    # Areas: a folder and everything below it, but the game folders inside it.
    ("~/.ssh", HIDDEN + "~/.ssh"),
    ("~/.config/itch", HIDDEN + "~/.config"),
    ("~/.config/itch/apps", HIDDEN + "~/.config"),
    ("~/.config/heroic", HIDDEN + "~/.config"),
    ("~/.config/unity3d/Studio/Game", HIDDEN + "~/.config"),
    ("~/.local/share/lutris/runners/wine", HIDDEN + "~/.local"),
    ("~/.local/share/bottles/bottles", HIDDEN + "~/.local"),
    ("~/.local/share/wineprefixes", HIDDEN + "~/.local"),
    ("~/.local/share/flatpak/app", HIDDEN + "~/.local"),
    ("~/.local/share/Paradox Interactive/Stellaris", HIDDEN + "~/.local"),
    ("~/.steam/bin32", HIDDEN + "~/.steam"),
    ("~/bin", PROGRAMS),
    ("~/.local/bin", PROGRAMS),
    ("~/.local/share/Steam/ubuntu12_32", STEAM),
    ("~/.local/share/Steam/steamrt64", STEAM),
    ("~/.local/share/Steam/appcache", STEAM),
    ("~/.local/share/Steam/compatibilitytools.d/GE-Proton", STEAM),
    (FLATPAK + "/.steam", STEAM),
    ("~/snap/steam/current", SANDBOXED),
    ("~/snap/steam/123", SANDBOXED),
    ("~/snap/steam/common/.local/share", DATA),
    ("~/Games/Heroic/Prefixes/default", PREFIX),
    ("~/Documents/My Games/Skyrim", SAVES),
    (WINE + "/users/steamuser/AppData/Roaming/Studio", DATA),
    ("T/srv/homes/staff/alice/.ssh", IN_HOME + "T/srv/homes/staff/alice"),
    # Behind a bind mount that shows a hidden folder, another user's home (BOUND below).
    ("T/srv/sshview/k", HIDDEN + "~/.ssh"),
    ("T/srv/alicecopy/docs", IN_HOME + "T/srv/homes/staff/alice"),
    ("/mnt/games", MOUNT),
    ("/mnt/games/Games", LAUNCHER),
    ("/run/media/deck/SD1/Games", LAUNCHER),
    ("/run/user/1000", SYSTEM),
    ("~/Docs2", PERSONAL),  # user-dirs.dirs as shells write it
    ("~/Tunes", PERSONAL),
    # Under Wine: AppData, ProgramData and a profile no record names, with everything below.
    ("C:/users/{profile}/AppData/Local/Studio/Game", DATA),
    ("C:/users/{profile}/AppData/LocalLow/Studio/Game", DATA),
    ("C:/users/{profile}/AppData/Roaming/Studio/Game/profiles", DATA),
    ("C:/ProgramData/Studio", DATA),
    ("C:/users/tarnsweep-e2e-other", A_HOME),
    ("C:/users/tarnsweep-e2e-other/Game", IN_HOME + "C:\\users\\tarnsweep-e2e-other"),
]

def only_home(home):
    """The start of a command line whose program has HOME name home, and none of the variables
    that name the caller's folders elsewhere."""
    return ["env", "-u", "SUDO_UID", "-u", "XDG_CONFIG_HOME", "-u", "XDG_DATA_HOME", "-u", "XDG_CACHE_HOME", "HOME=" + home]


def here(rows, folder=lambda row: row):
    """The rows for this program: the Windows program's own drive is the Windows program's."""
    return [row for row in rows if ON_WINDOWS or not folder(row).startswith("C:/")]


# Every kind of place a game is installed in: each is swept.
GAMES = [
    "T/SteamLibrary/steamapps/common/Game",
    FLATPAK + "/.local/share/Steam/steamapps/common/Game",
    "~/snap/steam/common/.local/share/Steam/steamapps/common/Game",
    "/run/media/mmcblk0p1/steamapps/common/Game",  # a Steam Deck's SD card
    "~/Games/Heroic/Game",
    "~/Games/Game",  # Lutris
    "~/GOG Games/Game",
    WINE + "/Program Files/Game",
    WINE + "/Games/Game",
    "T/servers/dedicated",  # a dedicated server: its steamapps holds no common
    PROTON + "/drive_c/Program Files/Game",  # a game installed through Proton, in its prefix
    "C:/Games/Game",
    "C:/GOG Games/Game",
    "C:/Program Files (x86)/Steam/steamapps/common/Game",  # Steam's own library, where it installs by default
    # The game folders inside areas.
    "~/.config/itch/apps/Game",
    "~/.local/share/wineprefixes/p/drive_c/Program Files/Game",
    "~/.local/share/bottles/bottles/b/drive_c/Program Files (x86)/Game",
    "~/Games/Heroic/Prefixes/default/drive_c/Games/Game",
    "C:/users/{profile}/AppData/Local/Programs/Game",
    # Named like a library's folders but none: a drive's label, a folder of libraries, a backup
    # with no common folder, a server in a folder of that name, a server with its own settings.
    "/run/media/deck/SteamApps/steamapps/common/Game",
    "/mnt/steamapps/SteamLibrary/steamapps/common/Game",
    "/mnt/backup/SteamApps/Game",
    "~/steamapps/valheim-server",
    "~/servers/valheim",
]

# Bind mounts in the namespace: the folder shown, and where.
BOUND = [("~/.ssh", "T/srv/sshview"), ("T/srv/homes/staff/alice", "T/srv/alicecopy")]

# Folders that hold more than the fixture: what makes them what they are (no sweep removes it).
CONTENT = ["T/prefixes/other/system.reg", "~/Games/Heroic/Prefixes/Game/system.reg",
           "~/Games/Heroic/Prefixes/Game/drive_c/windows/win.ini", PROTON + "/system.reg",
           "T/servers/dedicated/steamapps/appmanifest_1.acf", "~/.local/share/wineprefixes/p/system.reg",
           "~/.local/share/bottles/bottles/b/system.reg", "~/servers/valheim/steamapps/appmanifest_1.acf",
           "~/servers/valheim/config/server.cfg", "~/servers/valheim/UserData/server.cfg"]
PLAYER_DIRS = ('XDG_TEMPLATES_DIR="$HOME/Vorlagen"\nXDG_PUBLICSHARE_DIR="$HOME/Shared"\n'
               'export XDG_MUSIC_DIR="${HOME}/Docs2"\nXDG_VIDEOS_DIR=$HOME/Tunes\n')


class RefusalTable(TreeTestCase):
    def setUp(self):
        super().setUp()
        self.namespace = MountNamespace(self, for_wine=True)
        self.home = os.path.join(self.tmp, "home", "player")
        self.elsewhere = home_elsewhere(self)  # what HOME names
        for folder in [row for row, _ in REFUSED] + GAMES + ["/media", "/run", "/mnt", "T/prefixes/other/drive_c"]:
            if not folder.startswith("C:"):
                make_tree(self.seen_here(folder), FIXTURE)
        make_tree(self.tmp, [self.seen_here(path)[len(self.tmp) + 1:] for path in CONTENT])
        write_text(os.path.join(self.home, ".config", "user-dirs.dirs"), PLAYER_DIRS)
        mount_password_file(self, self.namespace, "root:x:0:0:root:%s:/bin/sh\nalice:x:1001:1001::%s:/bin/sh\n"
                            "gamer:x:1002:1002::%s:/bin/sh\n"
                            % (self.home, self.seen_here("T/srv/homes/staff/alice"), self.seen_here("T/srv/homes/staff/gamer")))
        # The player behind root keeps Downloads outside the home: only their settings name it.
        write_text(os.path.join(self.seen_here("T/srv/homes/staff/gamer"), ".config", "user-dirs.dirs"),
                   'XDG_DOWNLOAD_DIR="%s"\n' % self.seen_here("T/gamer-downloads"))
        make_tree(self.seen_here("T/gamer-downloads"), FIXTURE)
        for system in ("/media", "/run", "/mnt"):
            self.namespace.mount("--bind", self.seen_here(system), system)
        for shown, at in BOUND:
            make_tree(self.seen_here(shown), ["k/a.log", "docs/a.log"])  # what a sweep there would take
            self.namespace.mount("--bind", self.seen_here(shown), self.seen_here(at))
        self.server = OwnWineServer(self, within=self.namespace) if ON_WINDOWS else None

    def seen_here(self, folder):
        """Where this process sees the folder."""
        if folder.startswith("C:/"):
            return os.path.join(os.environ["WINEPREFIX"], "drive_c", folder[3:].format(profile=wine_profile_name(self)))
        for written, here in (("~/", self.home + "/"), ("T/", self.tmp + "/"), ("/", self.tmp + "/")):
            if folder.startswith(written):
                return here + folder[len(written):]
        raise ValueError(folder)

    def start_and_shown(self, folder):
        """Where the program starts, and how it names that folder."""
        if folder.startswith("C:/"):
            return self.seen_here(folder), folder.format(profile=wine_profile_name(self)).replace("/", "\\")
        start = folder if folder.startswith("/") else self.seen_here(folder)
        return start, "Z:" + start.replace("/", "\\") if ON_WINDOWS else start

    def sweep_in(self, start, env=None):
        env = {"HOME": self.elsewhere, **(env or {})}
        if self.server:
            return self.server.run([PROGRAM], cwd=start, env=env)
        return self.namespace.run(only_home(self.elsewhere) + ["%s=%s" % pair for pair in env.items()] + [PROGRAM],
                                  wd=start)

    def made_for_the_test(self, folder, files):
        """The folder on the Windows program's drive with files to remove in it, made for this
        case, and what was made taken away after it."""
        path = self.seen_here(folder)
        top = path
        while not os.path.exists(os.path.dirname(top)):
            top = os.path.dirname(top)
        if not os.path.exists(path):
            self.addCleanup(remove_tree, top)
        for name in files:
            if not os.path.exists(os.path.join(path, name)):
                make_tree(path, [name])
                self.addCleanup(lambda made=os.path.join(path, name): os.path.exists(made) and os.remove(made))
        return path

    def test_every_folder_of_the_table_is_refused_and_left_untouched(self):
        for folder, role in here(REFUSED, lambda row: row[0]):
            with self.subTest(folder=folder):
                start, shown = self.start_and_shown(folder)
                if folder.startswith("C:/"):
                    # Two files any sweep removes; the drive's folders are looked at, not hashed.
                    compared, look = self.made_for_the_test(folder, ["tarnsweep-e2e-sentinel", "a.log"]), inventory
                else:
                    compared, look = self.tmp, snapshot
                before = look(compared)
                role = role.replace("T/", self.tmp + "/")
                self.assertEqual(self.sweep_in(start), Result(1, b"", refusal(shown, role)))
                self.assertEqual(look(compared), before)

    def test_the_player_behind_root_is_the_caller_however_root_was_reached(self):
        downloads = self.seen_here("T/gamer-downloads")
        shown = self.start_and_shown("T/gamer-downloads")[1]
        for way in ({"SUDO_UID": "1002"}, {"PKEXEC_UID": "1002"}, {"DOAS_USER": "gamer"}):
            with self.subTest(way=way):
                before = snapshot(self.tmp)
                self.assertEqual(self.sweep_in(downloads, way), Result(1, b"", refusal(shown, PERSONAL)))
                self.assertEqual(snapshot(self.tmp), before)

    def test_every_kind_of_game_folder_is_swept_exactly(self):
        for folder in here(GAMES):
            with self.subTest(game=folder):
                game = self.made_for_the_test(folder, FIXTURE) if folder.startswith("C:/") else self.seen_here(folder)
                rel = os.path.relpath(game, self.tmp)
                before = outside(snapshot(self.tmp), rel)
                kept = [path[len(folder) + 1:] for path in CONTENT if path.startswith(folder + "/")]
                expected = sorted(set(SWEPT) | {"/".join(path.split("/")[:depth]) for path in kept
                                                for depth in range(1, path.count("/") + 2)})
                self.assertEqual(self.sweep_in(self.start_and_shown(folder)[0]), Result(0, b"", b""))
                self.assertEqual(sorted(snapshot(game)), expected)
                self.assertEqual(outside(snapshot(self.tmp), rel), before)


CANNOT_TELL = r"cannot tell whether it is [^:\n]+: [^\n]+"


@unittest.skipIf(ON_WINDOWS, "the Linux program's own system calls")
class FailClosed(TreeTestCase):
    """Where a source cannot tell, the start is refused; where a share does not answer, a start
    elsewhere still is judged at once. As root in a private mount namespace."""

    def setUp(self):
        super().setUp()
        self.namespace = MountNamespace(self)
        self.home, self.alice = self.folder("home/player"), self.folder("home/alice")
        self.players = "root:x:0:0:root:%s:/bin/sh\nplayer:x:1000:1000::%s:/bin/sh\n" % (self.folder("root"), self.home)

    def sweep_in(self, start, wrapper=(), env=(), timeout=120):
        words = only_home(self.home) + [*env, *wrapper, PROGRAM]
        done = subprocess.run(self.namespace.command(words, wd=start), stdin=subprocess.DEVNULL, capture_output=True,
                              timeout=timeout)
        return Result(done.returncode, done.stdout, done.stderr)

    def assertRefused(self, start, role, wrapper=(), env=(), or_cannot_tell=False):
        before = self.namespace.snapshot(self.tmp)
        result = self.sweep_in(start, wrapper, env)
        told = re.escape("it is " + role) + ("|" + CANNOT_TELL if or_cannot_tell else "")
        self.assertEqual((result.status, result.stdout), (1, b""), result)
        self.assertRegex(result.stderr.decode(), "^Error: refusing to sweep %s: (%s)\n$" % (re.escape(start), told))
        self.assertEqual(self.namespace.snapshot(self.tmp), before)

    def refusing(self, calls):
        if "refusing_calls" not in HELPERS or os.uname().machine != "x86_64":
            self.skipTest("the filter that refuses calls is written for x86-64")
        return [HELPERS["refusing_calls"], calls]

    def test_a_drives_root_is_refused_with_statx_refused_with_eperm(self):
        mount_password_file(self, self.namespace, self.players)
        drive = self.folder("drive")
        self.namespace.mount("-t", "tmpfs", "tarnsweep-test", drive)
        made = self.namespace.run(["sh", "-c", 'cd "$0" && touch a.log README && mkdir -p Game && touch Game/b.dat',
                                   drive])
        self.assertEqual(made.status, 0, made.stderr)
        for calls in ("statx=EPERM", "statx=EPERM,openat2=EPERM", "statx=EPERM,openat2"):
            with self.subTest(refused=calls):
                self.assertRefused(drive, "the root of a mounted file system", self.refusing(calls))

    def test_with_four_descriptors_a_library_and_another_users_home_under_sudo_are_refused(self):
        if SANITIZED:
            # The sanitizers' runtime opens descriptors of its own to look at memory, and with
            # none left reports the program's objects as broken.
            self.skipTest("the sanitizers' runtime needs descriptors of its own")
        mount_password_file(self, self.namespace, self.players + "alice:x:1001:1001::%s:/bin/sh\n" % self.alice)
        library = self.folder("SteamLibrary")
        for folder in (library, library + "/steamapps/common/Game", self.alice):
            make_tree(folder, FIXTURE)
        four = ["prlimit", "--nofile=4"]
        cases = [(library, LIBRARY, ()), (self.alice, A_HOME, ("SUDO_UID=1000",))]
        for start, role, env in cases:
            with self.subTest(start=start):
                self.assertRefused(start, role, four, env, or_cannot_tell=True)

    def test_a_link_that_cannot_be_read_and_a_password_file_that_is_no_file_refuse(self):
        # alice's home is a link in the folder of homes; the start is where it leads.
        target = self.folder("data/alice")
        os.rmdir(self.alice)
        os.symlink(target, self.alice)
        make_tree(target, FIXTURE)
        mount_password_file(self, self.namespace, self.players + "alice:x:1001:1001::%s:/bin/sh\n" % self.alice)
        self.assertRefused(target, A_HOME)
        # The sanitizers' runtime reads its own name through readlink, and warns on stderr.
        for calls in () if SANITIZED else ("readlink=EPERM,readlinkat=EPERM", "readlink,readlinkat"):
            with self.subTest(refused=calls):
                self.assertRefused(target, A_HOME, self.refusing(calls), or_cannot_tell=True)
        # A folder cannot be bound over a file: a FIFO stands for every password file that is
        # none (the same branch reads both).
        fifo = os.path.join(tempfile.mkdtemp(prefix="tarnsweep-e2e-passwd-"), "passwd")  # outside what is compared
        self.addCleanup(remove_tree, os.path.dirname(fifo))
        os.mkfifo(fifo)
        self.namespace.mount("--bind", fifo, "/etc/passwd")
        game = self.folder("games/Game")
        make_tree(game, FIXTURE)
        self.assertRefused(game, A_HOME, or_cannot_tell=True)

    def test_a_share_that_does_not_answer_does_not_hold_up_a_start_elsewhere(self):
        share = self.folder("share")
        self.mount_share_that_never_answers(share)
        game = self.folder("games/Game")
        cases = [  # how the share is named: another user's home, user-dirs.dirs, XDG_CACHE_HOME
            ("alice:x:1001:1001::%s/alice:/bin/sh\n" % share, "", ()),
            ("", 'XDG_DOWNLOAD_DIR="%s/dl"\n' % share, ()),
            ("", "", ("XDG_CACHE_HOME=" + share + "/cache",)),
        ]
        for users, dirs, env in cases:
            with self.subTest(users=users, dirs=dirs, env=env):
                make_tree(game, FIXTURE)
                write_text(os.path.join(self.home, ".config", "user-dirs.dirs"), dirs)
                mount_password_file(self, self.namespace, self.players + users)
                try:
                    # Generous: what is asserted is an answer at all, not how soon.
                    result = self.sweep_in(game, env=env, timeout=60)
                except subprocess.TimeoutExpired:
                    self.fail("no answer within 60 s while a share the start does not lie on hangs")
                self.assertEqual(result, Result(0, b"", b""))
                self.assertEqual(sorted(snapshot(game)), SWEPT)

    def mount_share_that_never_answers(self, folder):
        """Mounts on folder, in the namespace, a FUSE file system whose server never answers:
        every look-up there waits until the server ends, when the test does."""
        if not os.path.exists("/dev/fuse"):
            self.skipTest("no /dev/fuse on this machine")
        script = ("import ctypes, os, sys\n"
                  "fuse = os.open('/dev/fuse', os.O_RDWR)\n"
                  "options = b'fd=%d,rootmode=40000,user_id=0,group_id=0' % fuse\n"
                  "libc = ctypes.CDLL(None, use_errno=True)\n"
                  "if libc.mount(b'tarnsweep-test', sys.argv[1].encode(), b'fuse.tarnsweep', 0, options):\n"
                  "    sys.exit('mount: ' + os.strerror(ctypes.get_errno()))\n"
                  "print('ready', flush=True)\n"
                  "sys.stdin.read()\n")
        server = subprocess.Popen(self.namespace.command([sys.executable, "-c", script, folder]), stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE)

        def stop():
            server.stdin.close()
            server.wait(timeout=60)
            server.stdout.close()
            server.stderr.close()

        self.addCleanup(stop)
        if server.stdout.readline() != b"ready\n":
            self.skipTest("no FUSE file system can be mounted here: " + server.stderr.read().decode(errors="replace"))


if __name__ == "__main__":
    unittest.main()
