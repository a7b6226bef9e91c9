"""Starting folders that are never a game's installation folder, end to end: the program
refuses them with one line and status 1 and touches nothing, and still sweeps a game below
them. Never against the machine's own root or home: on Linux the program runs as users whose
homes are temporary folders listed in a password file mounted in a private mount namespace,
and as root in a root made of a temporary folder, with drives and bind mounts mounted in the
namespace only; under Wine in a spare drive letter mapped to a temporary folder and in the
test prefix's own system folders."""

import os
import re
import shutil
import stat
import subprocess
import sys
import tempfile
import threading
import time
import unittest

from harness import (HELPERS, ON_WINDOWS, PROGRAM, RUNNER, SANITIZED, MountNamespace, OwnWineServer, Result, TreeTestCase,
                     make_tree, once_more_if_wine_failed_to_start, remove_tree, snapshot, write)

FIXTURE = ["a.log", "README", "keep.exe", "sub/b.dat", "sub/keep.txt"]
SWEPT = ["keep.exe", "sub", "sub/keep.txt"]
NOBODY = 65534
# The profile's own folders that Wine links into the Linux home.
PROFILE_LINKS = ["Desktop", "Documents", "Downloads", "Music", "Pictures", "Videos"]


def outside(entries, folder):
    """A snapshot without what lies in folder (a relative, '/'-separated path)."""
    return {path: what for path, what in entries.items() if not path.startswith(folder + "/")}


def refusal(path, reason):
    return ("Error: refusing to sweep %s: it is %s\n" % (path, reason)).encode()


def namespaces_refused():
    """Why this machine cannot run the program in a private mount namespace, or None."""
    if os.geteuid() != 0:
        return "needs root for a private mount namespace"
    for tool in ("unshare", "setpriv"):
        if not shutil.which(tool):
            return "needs " + tool
    probe = subprocess.run(["unshare", "--mount", "--fork", "true"], stderr=subprocess.DEVNULL)
    return None if probe.returncode == 0 else "mount namespaces are not permitted here"


def completed(args, cwd, env=None):
    environment = dict(os.environ)
    environment.update(env or {})

    def run_once():
        done = subprocess.run(args, cwd=cwd, env=environment, stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
        return (done.returncode, done.stdout, done.stderr)

    return once_more_if_wine_failed_to_start(run_once)


def lock_down(folder, mode=0o700):
    """Keeps the unprivileged user out of folder (the tests' cleanup gives the rights back)."""
    os.chown(folder, 0, 0)
    os.chmod(folder, mode)


@unittest.skipIf(ON_WINDOWS, "the password database is a Linux matter")
class LinuxHome(TreeTestCase):
    """Runs as a user the password database lists, or as one it does not, or as root, with a
    password file of several users mounted over /etc/passwd in a private mount namespace. Every
    home is a temporary folder; the caller's is reached through a link."""

    PLAYER, ALICE, BOB, UNLISTED = NOBODY, 1001, 1002, 4242

    def setUp(self):
        super().setUp()
        reason = namespaces_refused()
        if reason:
            self.skipTest(reason)
        t = self.tmp
        # The player's home is tmp/real/homes/player, which the password file spells through
        # the link tmp/homes and with a trailing separator; alice's lies beside it. Bob's home
        # lies in a folder only root may search, and its entry is oddly spelled.
        self.home = os.path.join(t, "real", "homes", "player")
        self.alice = os.path.join(t, "real", "homes", "alice")
        self.bob = os.path.join(t, "locked", "bob")
        self.env_home = os.path.join(t, "envhome")  # what HOME names
        self.root_home = os.path.join(t, "system", "root")  # root's, never made
        self.config_home = os.path.join(t, "xdgconfig")  # what XDG_CONFIG_HOME names
        self.data_home = os.path.join(t, "xdgdata")  # what XDG_DATA_HOME names
        self.cache_home = os.path.join(t, "xdgcache")  # what XDG_CACHE_HOME names
        self.downloads = os.path.join(t, "elsewhere", "dl")  # named by an absolute path
        for folder in self.refused_as_player() + self.swept() + [os.path.join(self.alice, ".local", "share", "Steam")]:
            make_tree(folder[0] if isinstance(folder, tuple) else folder, FIXTURE)
        os.symlink(os.path.join("real", "homes"), os.path.join(t, "homes"))
        write_text(os.path.join(self.home, ".config", "user-dirs.dirs"),
                   '# the user\'s folders\nXDG_DOCUMENTS_DIR="$HOME/Dokumente"\nXDG_DOWNLOAD_DIR="%s"\n' % self.downloads)
        write_text(os.path.join(self.config_home, "user-dirs.dirs"), 'XDG_PICTURES_DIR="$HOME/Bilder"\n')
        write_text(os.path.join(self.alice, ".config", "user-dirs.dirs"), 'XDG_MUSIC_DIR="$HOME/Musik"\n')
        self.give_to(self.PLAYER)
        # The password file and the program lie elsewhere, where no sweep reaches them.
        self.outside = tempfile.mkdtemp(prefix="tarnsweep-e2e-passwd-")
        self.addCleanup(remove_tree, self.outside)
        os.chmod(self.outside, 0o755)
        self.passwd = os.path.join(self.outside, "passwd")
        entries = [
            "root:x:0:0::%s:/bin/sh" % self.root_home,
            "player:x:%d:%d::%s/:/bin/sh" % (self.PLAYER, self.PLAYER, os.path.join(t, "homes", "player")),
            "alice:x:%d:%d:Alice,,,:%s:/bin/bash" % (self.ALICE, self.ALICE, self.alice),
            "bob:x:%d:%d::%s//./bob/:/bin/sh" % (self.BOB, self.BOB, os.path.join(t, "locked")),
        ]
        write_text(self.passwd, "\n".join(entries) + "\n")
        self.program = shutil.copy(PROGRAM, os.path.join(self.outside, "tarnSweep"))
        os.chmod(self.program, 0o755)

    def give_to(self, uid):
        """Makes everything here the user's own to remove, but for the folder around bob's home."""
        for folder, dirs, files in os.walk(self.tmp):
            for name in [folder] + [os.path.join(folder, n) for n in dirs + files]:
                os.lchown(name, uid, uid)
        lock_down(os.path.dirname(self.bob))

    def refused_as_player(self):
        """Each folder refused to the player, with its reason."""
        h, a = self.home, self.alice
        personal, data, steam = ("a personal folder such as Desktop or Documents",
                                 "a folder of application settings and data", "Steam's own folder")
        return [
            (h, "your home folder"),
            (os.path.dirname(h), "the folder of user profiles"),  # alice's home lies there too
            (os.path.join(self.tmp, "real"), "above your home folder"),  # above it only past the link
            (self.tmp, "above your home folder"),
            (self.env_home, "your home folder"),
        ] + [(os.path.join(h, name), personal) for name in ("Desktop", "Documents", "Downloads", "Music", "Pictures",
                                                              "Videos", "Dokumente", "Bilder")] + [
            (self.downloads, personal),
            (os.path.join(self.env_home, "Documents"), personal),
        ] + [(os.path.join(h, name), data) for name in (".local", ".local/share", ".config", ".cache")] + [
            (self.config_home, data),
            (self.data_home, data),
            (os.path.join(self.data_home, "Studio", "Game"), data),  # with everything below, as ~/.local/share
            (self.cache_home, data),
            (os.path.join(h, ".steam"), steam),
            (os.path.join(h, ".local", "share", "Steam"), steam),
            (a, "a user's home folder"),
            (os.path.join(a, "Documents"), personal),
            (os.path.join(a, "Musik"), personal),
            (os.path.join(a, ".config"), data),
            (self.bob, "a user's home folder"),  # by its entry's text in plain form: it cannot be examined
        ]

    def swept(self):
        """Game folders below all of these, which are swept as ever."""
        return [os.path.join(self.home, "Games", "Game"), os.path.join(self.home, "Documents", "Game"),
                os.path.join(self.home, ".local", "share", "Steam", "steamapps", "common", "Game"),
                os.path.join(self.alice, "Games", "Game"), os.path.join(self.env_home, "Games", "Game"),
                os.path.join(self.bob, "Games", "Game"),
                os.path.join(self.data_home, "Steam", "steamapps", "common", "Game")]

    def run_as(self, uid, cwd, env=None):
        # setpriv drops root only after the folder is entered, so a start below the locked
        # folder is possible.
        become = 'exec "$1"' if uid == 0 else 'exec setpriv --reuid=%d --regid=%d --clear-groups "$1"' % (uid, uid)
        script = 'mount --make-rprivate / && mount --bind "$0" /etc/passwd && ' + become
        # The suite itself may run under sudo, whose SUDO_UID would name another player.
        environment = {key: value for key, value in os.environ.items() if key != "SUDO_UID"}
        environment.update(HOME=self.env_home, XDG_CONFIG_HOME=self.config_home, XDG_DATA_HOME=self.data_home,
                           XDG_CACHE_HOME=self.cache_home)
        environment.update(env or {})
        done = subprocess.run(["unshare", "--mount", "--fork", "--", "sh", "-c", script, self.passwd, self.program],
                              cwd=cwd, env=environment, stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
        return done.returncode, done.stdout, done.stderr

    def assertRefusals(self, uid, cases, env=None):
        for cwd, reason in cases:
            with self.subTest(uid=uid, cwd=cwd):
                before = snapshot(self.tmp)
                self.assertEqual(self.run_as(uid, cwd, env), (1, b"", refusal(cwd, reason)))
                self.assertEqual(snapshot(self.tmp), before)

    def assertSwept(self, uid, games, env=None):
        for game in games:
            with self.subTest(uid=uid, game=game):
                before = snapshot(self.tmp)
                self.assertEqual(self.run_as(uid, game, env), (0, b"", b""))
                self.assertEqual(sorted(snapshot(game)), SWEPT)
                rel = os.path.relpath(game, self.tmp)
                self.assertEqual(outside(snapshot(self.tmp), rel), outside(before, rel))

    def test_the_homes_and_the_users_own_folders_are_refused(self):
        self.assertRefusals(self.PLAYER, self.refused_as_player())

    def test_a_game_below_any_of_them_is_swept(self):
        self.assertSwept(self.PLAYER, self.swept())

    def test_without_an_entry_home_names_the_callers_home(self):
        self.give_to(self.UNLISTED)
        self.assertRefusals(self.UNLISTED, [
            (self.env_home, "your home folder"),
            (self.tmp, "above your home folder"),
            (os.path.join(self.env_home, "Documents"), "a personal folder such as Desktop or Documents"),
            (self.home, "a user's home folder"),
        ])
        self.assertSwept(self.UNLISTED, [os.path.join(self.env_home, "Games", "Game")])

    def test_root_is_refused_every_users_home_and_own_folders(self):
        # As started with sudo in another user's home, whose ~/.ssh has files without extension.
        make_tree(os.path.join(self.alice, ".ssh"), ["id_rsa", "authorized_keys", "known_hosts", "config"])
        self.assertRefusals(0, [
            (self.alice, "a user's home folder"),
            (os.path.join(self.alice, "Documents"), "a personal folder such as Desktop or Documents"),
            (os.path.join(self.alice, "Musik"), "a personal folder such as Desktop or Documents"),
            (os.path.join(self.alice, ".local", "share", "Steam"), "Steam's own folder"),
            (self.home, "a user's home folder"),
            (os.path.join(self.home, "Downloads"), "a personal folder such as Desktop or Documents"),
            (self.bob, "a user's home folder"),  # root can examine it
            (os.path.dirname(self.alice), "the folder of user profiles"),  # it holds every user's home
            (os.path.dirname(self.bob), "the folder of user profiles"),
        ])
        self.assertSwept(0, [os.path.join(self.alice, "Games", "Game")])

    def test_under_sudo_the_folders_of_the_user_who_typed_it_are_refused_wherever_they_lie(self):
        # sudo gives root's home in HOME and the player's user id in SUDO_UID; the player's
        # Downloads lies outside their home, where only their own settings name it.
        sudo = {"HOME": self.root_home, "SUDO_UID": str(self.PLAYER), "XDG_CONFIG_HOME": ""}
        personal = "a personal folder such as Desktop or Documents"
        make_tree(os.path.join(self.downloads, "Game"), FIXTURE)
        self.assertRefusals(0, [
            (self.downloads, personal),
            (os.path.join(self.home, "Dokumente"), personal),
            (self.home, "your home folder"),
            (self.alice, "a user's home folder"),
        ], env=sudo)
        self.assertSwept(0, [os.path.join(self.downloads, "Game"), os.path.join(self.home, "Games", "Game")], env=sudo)


def write_text(path, text):
    write(path, text.encode())


def mount_password_file(test, namespace, text):
    """Mounts a password file of this text over /etc/passwd in the namespace; the file lies
    elsewhere, where no sweep reaches it."""
    passwd = os.path.join(tempfile.mkdtemp(prefix="tarnsweep-e2e-passwd-"), "passwd")
    test.addCleanup(remove_tree, os.path.dirname(passwd))
    write_text(passwd, text)
    namespace.mount("--bind", passwd, "/etc/passwd")


def home_elsewhere(test):
    """A folder for HOME to name outside what a test compares, as a launcher may set it."""
    home = tempfile.mkdtemp(prefix="tarnsweep-e2e-home-")
    test.addCleanup(remove_tree, home)
    return home


def wine_profile_name(test):
    """The one user profile of the test prefix."""
    names = [n for n in os.listdir(os.path.join(os.environ["WINEPREFIX"], "drive_c", "users"))
             if n != "Public" and not n.startswith("tarnsweep-e2e-")]  # a test's own folders are no profiles
    test.assertEqual(len(names), 1, names)
    return names[0]


@unittest.skipIf(ON_WINDOWS, "a chroot is a Linux matter")
class LinuxRoot(TreeTestCase):
    """Runs as root in a root made of a temporary folder, inside a private mount namespace:
    the program, the libraries it loads, a password file that gives root the home /home/player,
    the system's folders, and file systems and bind mounts mounted in the namespace only."""

    OS_FOLDERS = ["/etc", "/usr", "/var", "/tmp", "/opt", "/srv", "/mnt", "/usr/bin", "/usr/lib", "/usr/share",
                  "/usr/local", "/usr/games", "/usr/local/bin", "/usr/local/games", "/var/lib", "/var/log",
                  "/usr/share/games"]
    GAMES = ["/opt/G", "/home/player/Games/G", "/srv/G"]
    # A package's game lies among the system's folders: its data files are the package's.
    PACKAGED_GAMES = ["/usr/share/games/G", "/usr/local/games/G", "/usr/games/G"]

    def setUp(self):
        super().setUp()
        reason = namespaces_refused()
        if reason:
            self.skipTest(reason)
        os.chmod(self.tmp, 0o755)
        shutil.copy(PROGRAM, os.path.join(self.tmp, "tarnSweep"))
        for library in self.libraries():
            target = os.path.join(self.tmp, library.lstrip("/"))
            os.makedirs(os.path.dirname(target), exist_ok=True)
            shutil.copy(library, target)
        os.makedirs(os.path.join(self.tmp, "proc"))
        make_tree(self.tmp, ["etc/passwd"])
        # A system user's home among the system's folders leaves them refused as what they are.
        write_text(os.path.join(self.tmp, "etc", "passwd"),
                   "root:x:0:0::/home/player:/bin/sh\ncolord:x:101:101::/var/lib/colord:/usr/sbin/nologin\n")
        for folder in ["/", "/home", "/home/player", "/home/player/Documents", "/opt/G2", "/opt/G3", "/opt/R"] + \
                self.OS_FOLDERS + self.GAMES + self.PACKAGED_GAMES:
            make_tree(self.inside(folder), FIXTURE)
        os.symlink("usr/bin", os.path.join(self.tmp, "bin"))  # merged /usr
        for point in ("/media/usb", "/mnt/part", "/srv/handed", "/srv/fromusb", "/game", "/run"):
            os.makedirs(self.inside(point))
        self.namespace = MountNamespace(self)

    def inside(self, folder):
        return os.path.join(self.tmp, folder.lstrip("/"))

    def mount_drives(self, with_proc=True):
        """A USB drive and a partition (each a tmpfs), game folders handed in by bind mounts (one
        directly in the root, as into a container), a folder of the drive handed in by another,
        and a folder bound where the system has one of its own."""
        if with_proc:
            self.namespace.mount("--bind", "/proc", self.inside("/proc"))  # the sanitizer builds read it
        for drive in ("/media/usb", "/mnt/part"):
            self.namespace.mount("-t", "tmpfs", "tarnsweep-test", self.inside(drive))
            files = " ".join(FIXTURE + ["SteamLibrary/steamapps/common/G/" + name for name in FIXTURE])
            made = self.namespace.run(["sh", "-c", 'cd "$0" && for f in %s; do mkdir -p "$(dirname "$f")" && '
                                       'echo "$f" > "$f"; done' % files, self.inside(drive)])
            self.assertEqual(made.status, 0, made.stderr)
        self.namespace.mount("--bind", self.inside("/opt/G2"), self.inside("/srv/handed"))
        self.namespace.mount("--bind", self.inside("/opt/G3"), self.inside("/game"))
        self.namespace.mount("--bind", self.inside("/opt/R"), self.inside("/run"))
        self.namespace.mount("--bind", self.inside("/media/usb/SteamLibrary/steamapps/common/G"),
                             self.inside("/srv/fromusb"))

    @staticmethod
    def libraries():
        listed = subprocess.run(["ldd", PROGRAM], capture_output=True, text=True, check=True).stdout.split()
        return sorted({word for word in listed if word.startswith("/")})

    def run_inside(self, folder):
        done = self.namespace.run(["env", "-i", "HOME=/home/player", "unshare", "--root=" + self.tmp, "--wd=" + folder,
                                   "/tarnSweep"])
        return done.status, done.stdout, done.stderr

    def assertRefusals(self, cases):
        for folder, shown, reason in cases:
            with self.subTest(folder=folder):
                before = self.namespace.snapshot(self.tmp, leave_out=["proc"])
                self.assertEqual(self.run_inside(folder), (1, b"", refusal(shown, reason)))
                self.assertEqual(self.namespace.snapshot(self.tmp, leave_out=["proc"]), before)

    def assertSwept(self, folders):
        for folder in folders:
            with self.subTest(folder=folder):
                self.assertEqual(self.run_inside(folder), (0, b"", b""))
                self.assertEqual(sorted(self.namespace.snapshot(self.inside(folder))), SWEPT)

    def test_the_root_the_home_the_systems_folders_and_the_drives_are_refused(self):
        self.mount_drives()
        os_folder = "a folder of the operating system"
        self.assertRefusals([
            ("/", "/", "the root of the file system"),  # before what else it is
            ("/home", "/home", "the folder of user profiles"),
            ("/home/player", "/home/player", "your home folder"),
            ("/home/player/Documents", "/home/player/Documents", "a personal folder such as Desktop or Documents"),
            ("/bin", "/usr/bin", os_folder),  # through the link, as the system names it
            ("/media/usb", "/media/usb", "the root of a mounted file system"),
            ("/mnt/part", "/mnt/part", "the root of a mounted file system"),
            ("/run", "/run", os_folder),  # bound, but under a name of the system's own
            ("/media", "/media", "the folder removable drives are mounted in"),
        ] + [(folder, folder, os_folder) for folder in self.OS_FOLDERS] +
            [(folder, folder, "inside the system's folders") for folder in self.PACKAGED_GAMES])
        self.assertEqual(os.listdir(self.inside("/proc")), [])

    def test_a_game_below_them_and_a_folder_handed_in_by_a_bind_mount_are_swept(self):
        self.mount_drives()
        self.assertSwept(self.GAMES + ["/srv/handed", "/game", "/srv/fromusb", "/media/usb/SteamLibrary/steamapps/common/G"])
        self.assertIn("a.log", os.listdir(self.inside("/home/player")))

    def test_a_drives_btrfs_subvolume_is_refused_and_a_folder_bound_from_it_swept(self):
        # A drive's data subvolume mounted on its own is the top of the drive to the player,
        # though the mount table names it by its folder on the file system.
        if not shutil.which("mkfs.btrfs"):
            self.skipTest("no mkfs.btrfs on this machine")
        self.namespace.mount("--bind", "/proc", self.inside("/proc"))
        image, top = os.path.join(self.folder("images"), "drive.img"), self.folder("images/top")
        with open(image, "wb") as f:
            f.truncate(128 << 20)
        made = subprocess.run(["mkfs.btrfs", "-q", image], capture_output=True)
        self.assertEqual(made.returncode, 0, made.stderr)
        self.namespace.mount("-o", "loop", image, top)
        made = self.namespace.run(["sh", "-c", 'btrfs -q subvolume create "$0/@data" && cd "$0/@data" && mkdir -p G && '
                                   'for f in %s; do echo "$f" > "$f"; echo "$f" > "G/$f"; done' % " ".join(
                                       n for n in FIXTURE if "/" not in n), top])
        self.assertEqual(made.status, 0, made.stderr)
        self.namespace.mount("-o", "loop,subvol=@data", image, self.inside("/media/usb"))
        self.namespace.mount("--bind", os.path.join(top, "@data", "G"), self.inside("/srv/handed"))
        self.assertRefusals([("/media/usb", "/media/usb", "the root of a mounted file system")])
        done = self.run_inside("/srv/handed")
        self.assertEqual(done, (0, b"", b""))
        self.assertEqual(sorted(self.namespace.snapshot(self.inside("/srv/handed"))), ["keep.exe"])

    @unittest.skipIf(SANITIZED, "the sanitizers' runtime needs /proc")
    def test_without_the_mount_table_another_device_than_the_parents_is_refused(self):
        self.mount_drives(with_proc=False)
        mounted = "the root of a mounted file system"
        # Without the table a bound folder cannot be told from the system's own or from a drive:
        # a folder handed in directly in the root, or from another device, is refused too.
        self.assertRefusals([("/media/usb", "/media/usb", mounted), ("/srv/fromusb", "/srv/fromusb", mounted),
                             ("/game", "/game", "a folder of the operating system")])
        self.assertSwept(["/srv/handed", "/opt/G"])


def inventory(root):
    """Everything below root with its kind, size and modification time: what a sweep would
    change, without reading the contents of a whole Windows folder."""
    entries = {}
    for folder, dirs, files in os.walk(root, followlinks=False):
        for name in dirs + files:
            info = os.lstat(os.path.join(folder, name))
            rel = os.path.relpath(os.path.join(folder, name), root)
            entries[rel] = "dir" if stat.S_ISDIR(info.st_mode) else (stat.S_IFMT(info.st_mode), info.st_size,
                                                                    info.st_mtime_ns)
    return entries


@unittest.skipUnless(ON_WINDOWS, "drive letters and system folders are a Windows matter")
class WindowsFolders(TreeTestCase):
    def run_in(self, cwd):
        return completed([RUNNER, PROGRAM], cwd)

    def assertRefusedUntouched(self, cwd, expected, run=None):
        # Two files any sweep removes, so that a sweep shows even in a folder that holds nothing
        # else it would remove. (ctest keeps the suite that compares the Windows folder from
        # running meanwhile.)
        names = ["tarnsweep-e2e-sentinel", "tarnsweep-e2e-sentinel.log"]
        sentinels = [os.path.join(cwd, name) for name in names]
        try:
            make_tree(cwd, names)
            before = inventory(cwd)
            self.assertEqual((run or self.run_in)(cwd), (1, b"", expected))
            self.assertEqual(inventory(cwd), before)
        finally:
            for sentinel in sentinels:
                if os.path.exists(sentinel):
                    os.remove(sentinel)

    def spare_drive(self):
        """A drive letter mapped to a fresh temporary folder, as a player's drive settings map
        it (Wine's mount manager then knows it), unmapped when the test ends."""
        devices = os.path.join(os.environ["WINEPREFIX"], "dosdevices")
        for letter in "rstuvwxy":
            link = os.path.join(devices, letter + ":")
            if not os.path.lexists(link):
                root = self.folder("drive-" + letter)
                self.assertEqual(completed([RUNNER, HELPERS["map_drive"], letter, root], self.tmp)[0], 0)
                self.addCleanup(completed, [RUNNER, HELPERS["map_drive"], letter], self.tmp)
                self.assertEqual(os.readlink(link), root)
                return letter.upper() + ":\\", root
        self.skipTest("no spare drive letter in the prefix")

    def test_a_drive_root_is_refused_and_a_game_on_that_drive_is_swept(self):
        letter, root = self.spare_drive()
        make_tree(root, FIXTURE)
        game = os.path.join(root, "SteamLibrary", "steamapps", "common", "Game")
        make_tree(game, FIXTURE)
        before = snapshot(root)
        self.assertEqual(self.run_in(root), (1, b"", refusal(letter, "the root of a drive")))
        self.assertEqual(snapshot(root), before)
        self.assertEqual(self.run_in(game), (0, b"", b""))
        self.assertEqual(sorted(snapshot(game)), SWEPT)
        game_folder = "SteamLibrary/steamapps/common/Game"
        self.assertEqual(outside(snapshot(root), game_folder), outside(before, game_folder))

    def prefix_folder(self, *names):
        return os.path.join(os.environ["WINEPREFIX"], "drive_c", *names)

    def system_folder_cases(self):
        """The prefix's folders the program refuses since it first refused any: each as its
        names below drive_c, as the program shows it, and why."""
        wine_note = " (Wine starts a program there when it cannot enter the folder it was started in)"
        profile = wine_profile_name(self)
        return [
            ((), "C:\\", "the root of a drive"),
            (("windows",), "C:\\windows", "the Windows folder" + wine_note),
            (("windows", "system32"), "C:\\windows\\system32", "the system folder"),
            (("windows", "syswow64"), "C:\\windows\\syswow64", "the system folder"),
            (("Program Files",), "C:\\Program Files", "a Program Files folder"),
            (("Program Files (x86)",), "C:\\Program Files (x86)", "a Program Files folder"),
            (("users",), "C:\\users", "the folder of user profiles"),
            (("users", profile), "C:\\users\\" + profile, "your home folder"),
        ]

    def assertEveryCaseRefused(self, cases):
        for names, shown, reason in cases:
            with self.subTest(folder=shown):
                self.assertRefusedUntouched(self.prefix_folder(*names), refusal(shown, reason))

    def test_the_prefix_system_folders_and_the_profile_are_refused(self):
        self.assertEveryCaseRefused(self.system_folder_cases())

    def without_profile_folder_links(self, replacement=None):
        """Takes the links Wine makes from the profile's own folders into the Linux home away
        for this test, as a player may have done, and puts them back afterwards. With
        replacement "folder", an empty real folder stands in each one's place meanwhile."""
        profile = self.prefix_folder("users", wine_profile_name(self))
        for name in PROFILE_LINKS:
            path = os.path.join(profile, name)
            if not os.path.islink(path):
                self.skipTest("the profile's %s is no link into the Linux home here" % name)
        for name in PROFILE_LINKS:
            path = os.path.join(profile, name)
            target = os.readlink(path)
            os.remove(path)
            self.addCleanup(os.symlink, target, path)
            if replacement == "folder":
                os.mkdir(path)
                self.addCleanup(remove_tree, path)

    def test_every_refusal_holds_when_the_known_folders_cannot_be_looked_up(self):
        # Without these folders every known-folder query fails under Wine 8.
        self.without_profile_folder_links()
        self.assertEveryCaseRefused(self.system_folder_cases())

    def made_for_the_test(self, *names):
        """The prefix folder, made for this test (and removed after it) when it is missing."""
        path = self.prefix_folder(*names)
        if not os.path.exists(path):
            os.makedirs(path)
            self.addCleanup(remove_tree, path)
        return path

    def test_the_users_own_folders_are_refused_exactly_and_a_game_below_them_is_swept(self):
        self.without_profile_folder_links(replacement="folder")
        profile = wine_profile_name(self)
        personal, saves, settings = ("a personal folder such as Desktop or Documents", "a folder of saved games",
                                     "a folder of application settings and data")
        cases = [(("users", profile, name), personal) for name in PROFILE_LINKS]
        cases += [
            (("users", profile, "Saved Games"), saves),
            (("users", profile, "Documents", "My Games"), saves),
            (("users", profile, "Documents", "My Games", "Game"), saves),  # every game's saves are in it
            (("users", profile, "Saved Games", "Game"), saves),
            (("users", profile, "AppData"), settings),
            (("users", profile, "AppData", "Local"), settings),
            (("users", profile, "AppData", "LocalLow"), settings),
            (("users", profile, "AppData", "Roaming"), settings),
            # AppData, Documents and a profile not the caller's, with everything below.
            (("users", profile, "AppData", "Local", "Studio", "Game"), settings),
            (("users", profile, "AppData", "LocalLow", "Studio", "Game"), settings),
            (("users", profile, "AppData", "Roaming", "Studio", "Game", "profiles"), settings),
            (("users", profile, "Documents", "Studio", "Game"), personal),
            (("users", profile, "Documents", "Paradox Interactive", "Stellaris"), personal),
            (("ProgramData", "Studio"), settings),
            (("users", "Public", "Documents", "Studio"), personal),
            (("users", "tarnsweep-e2e-other"), "a user's home folder"),  # a folder of profiles' no record names
            (("users", "tarnsweep-e2e-other", "Game"), "inside the home folder of another user C:\\users\\tarnsweep-e2e-other"),
            (("ProgramData",), settings),
            (("users", "Public"), "a user's home folder"),
        ]
        cases += [(("users", "Public", name), personal) for name in PROFILE_LINKS]
        # The studios' folders are made first, so that each goes with everything below it.
        for names in (("AppData", "Local", "Studio"), ("AppData", "LocalLow", "Studio"), ("AppData", "Roaming", "Studio"),
                      ("Documents", "Studio"), ("Documents", "Paradox Interactive"), ("AppData", "Local", "Programs")):
            self.made_for_the_test("users", profile, *names)
        for names, reason in cases:
            shown = "C:\\" + "\\".join(names)
            with self.subTest(folder=shown):
                self.made_for_the_test(*names)
                self.assertRefusedUntouched(self.prefix_folder(*names), refusal(shown, reason))
        for names in [("users", profile, "Desktop", "Game"), ("users", profile, "AppData", "Local", "Programs", "Game")]:
            with self.subTest(game="\\".join(names)):
                game = self.made_for_the_test(*names)
                make_tree(game, FIXTURE)
                self.assertEqual(self.run_in(game), (0, b"", b""))
                self.assertEqual(sorted(snapshot(game)), SWEPT)

    def registry_value(self, key, name, kind, data):
        """Sets one value in the prefix's registry for this test; the value it had, or its
        absence, comes back afterwards."""
        query = completed([RUNNER, "reg", "query", key, "/v", name], self.tmp)
        # reg sets a value's name, type and data apart by four spaces; a name may hold one.
        lines = [re.match(r"^ {4}(.*?) {4}(REG_[A-Z_]+) {4}(.*)$", line.rstrip("\r"))
                 for line in query[1].decode("utf-8", "replace").split("\n")]
        old = [line.groups() for line in lines if line and line.group(1) == name]
        if query[0] == 0:
            self.assertEqual(len(old), 1, query)
            self.addCleanup(completed, [RUNNER, "reg", "add", key, "/v", name, "/t", old[0][1], "/d", old[0][2], "/f"],
                            self.tmp)
        else:
            self.addCleanup(completed, [RUNNER, "reg", "delete", key, "/f"] if name == "ProfileImagePath"
                            else [RUNNER, "reg", "delete", key, "/v", name, "/f"], self.tmp)
        self.assertEqual(completed([RUNNER, "reg", "add", key, "/v", name, "/t", kind, "/d", data, "/f"], self.tmp)[0], 0)

    def test_folders_the_registry_records_elsewhere_are_refused_and_games_below_them_swept(self):
        letter, root = self.spare_drive()
        shell_folders = "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\"
        documents = letter + "Docs"
        # The player moved Documents to another drive; another user of the machine has a
        # profile there too.
        self.registry_value(shell_folders + "User Shell Folders", "Personal", "REG_EXPAND_SZ", documents)
        self.registry_value(shell_folders + "Shell Folders", "Personal", "REG_SZ", documents)
        # A value that names no folder by a full path names none: looked up from the working
        # directory, "." would be every folder the program starts in.
        self.registry_value(shell_folders + "Shell Folders", "My Music", "REG_SZ", ".")
        self.registry_value("HKLM\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList\\S-1-5-21-0-0-0-1999",
                            "ProfileImagePath", "REG_SZ", letter + "Other")
        cases = [("Docs", "a personal folder such as Desktop or Documents"),
                 ("Docs/My Games", "a folder of saved games"),
                 ("Docs/My Games/Game", "a folder of saved games"),
                 ("Other", "a user's home folder"),
                 ("Docs/Game", "a personal folder such as Desktop or Documents")]  # Documents with all below
        for folder, reason in cases:
            with self.subTest(folder=folder):
                path = os.path.join(root, folder)
                os.makedirs(path)
                self.assertRefusedUntouched(path, refusal(letter + folder.replace("/", "\\"), reason))
        for folder in ("Other/Games/Game",):
            with self.subTest(game=folder):
                game = os.path.join(root, folder)
                make_tree(game, FIXTURE)
                self.assertEqual(self.run_in(game), (0, b"", b""))
                self.assertEqual(sorted(snapshot(game)), SWEPT)

    def test_a_programs_recorded_folder_in_appdata_is_swept_and_no_record_opens_more(self):
        profile = wine_profile_name(self)
        local = "C:\\users\\%s\\AppData\\Local" % profile
        settings = "a folder of application settings and data"
        uninstall = "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"
        # A studio's own uninstaller records its per-user install; a wrong record names all of Local.
        for key, folder in (("TarnsweepE2eGame", local + "\\Studio\\Game"), ("TarnsweepE2eWrong", local)):
            self.addCleanup(completed, [RUNNER, "reg", "delete", uninstall + key, "/f"], self.tmp)
            self.registry_value(uninstall + key, "InstallLocation", "REG_SZ", folder)
        self.made_for_the_test("users", profile, "AppData", "Local", "Studio")  # taken away with all below
        other = self.made_for_the_test("users", profile, "AppData", "Local", "Studio", "Other")
        self.assertRefusedUntouched(other, refusal(local + "\\Studio\\Other", settings))
        game = self.made_for_the_test("users", profile, "AppData", "Local", "Studio", "Game")
        make_tree(game, FIXTURE)
        self.assertEqual(self.run_in(game), (0, b"", b""))
        self.assertEqual(sorted(snapshot(game)), SWEPT)

    def test_a_folder_on_path_is_refused_with_everything_below(self):
        self.made_for_the_test("tarnsweep-e2e-tools")  # taken away with all below
        tools = self.made_for_the_test("tarnsweep-e2e-tools", "bin", "sub")
        on_path = lambda cwd: completed([RUNNER, PROGRAM], cwd, env={"WINEPATH": "C:\\tarnsweep-e2e-tools\\bin"})
        self.assertRefusedUntouched(tools, refusal("C:\\tarnsweep-e2e-tools\\bin\\sub",
                                                   "a folder of your programs (on PATH)"), run=on_path)
        make_tree(tools, FIXTURE)
        self.assertEqual(self.run_in(tools), (0, b"", b""))  # off PATH, it is a folder like any other
        self.assertEqual(sorted(snapshot(tools)), SWEPT)

    def test_another_spelling_is_refused_all_the_same(self):
        if " " in PROGRAM:
            self.skipTest("the program's path holds a space, which cmd would need quoted")
        program = "Z:" + PROGRAM.replace("/", "\\")

        def through_cmd(typed):
            return lambda cwd: completed([RUNNER, "cmd", "/c", "cd /d %s && %s" % (typed, program)], cwd)

        wine_note = " (Wine starts a program there when it cannot enter the folder it was started in)"
        self.assertRefusedUntouched(self.prefix_folder("windows"), refusal("C:\\WINDOWS", "the Windows folder" + wine_note),
                                    run=through_cmd("C:\\WINDOWS\\"))
        self.assertRefusedUntouched(self.prefix_folder("users"), refusal("c:\\USERS", "the folder of user profiles"),
                                    run=through_cmd("c:\\USERS\\"))

    def test_the_linux_home_under_wine_is_refused_and_a_game_below_it_is_swept(self):
        # Wine takes the Linux home from HOME; here it is a temporary folder.
        home = self.folder("home/player")
        shown = "Z:" + home.replace("/", "\\")
        in_home = lambda cwd: completed([RUNNER, PROGRAM], cwd, env={"HOME": home})
        self.assertRefusedUntouched(home, refusal(shown, "your home folder"), run=in_home)
        self.assertRefusedUntouched(os.path.dirname(home), refusal(shown.rsplit("\\", 1)[0], "above your home folder"),
                                    run=in_home)
        game = os.path.join(home, "Games", "Game")
        make_tree(game, FIXTURE)
        self.assertEqual(in_home(game), (0, b"", b""))
        self.assertEqual(sorted(snapshot(game)), SWEPT)

    def test_a_game_below_the_profile_is_swept(self):
        games = self.prefix_folder("users", wine_profile_name(self), "Games")
        made_games = not os.path.exists(games)
        game = tempfile.mkdtemp(prefix="tarnsweep-e2e-", dir=os.makedirs(games, exist_ok=True) or games)
        self.addCleanup(remove_tree, games if made_games else game)
        make_tree(game, FIXTURE)
        self.assertEqual(self.run_in(game), (0, b"", b""))
        self.assertEqual(sorted(snapshot(game)), SWEPT)


def on_z(path):
    """How the Windows program names a Linux path through drive Z:."""
    return "Z:" + path.replace("/", "\\")


@unittest.skipUnless(ON_WINDOWS, "the Linux program reads its password database itself")
class LinuxHostHomesUnderWine(TreeTestCase):
    """Under Wine, in a private mount namespace whose password file lists two homes in a
    temporary folder, with a Wine server of its own there, and HOME naming another folder."""

    def assertRefusedAndSwept(self, server, compared, cases, games, env=None):
        """Each case (a start, as shown, why) refused with compared untouched; each game (its
        start, and where this process sees it) swept. HOME names another folder each time unless
        env says otherwise."""
        for cwd, shown, reason in cases:
            with self.subTest(folder=cwd):
                before = snapshot(compared)
                self.assertEqual(server.run([PROGRAM], cwd=cwd, env=env or {"HOME": home_elsewhere(self)}),
                                 Result(1, b"", refusal(shown, reason)))
                self.assertEqual(snapshot(compared), before)
        for game, seen_here in games:
            with self.subTest(game=game):
                self.assertEqual(server.run([PROGRAM], cwd=game, env=env or {"HOME": home_elsewhere(self)}), Result(0, b"", b""))
                self.assertEqual(sorted(snapshot(seen_here)), SWEPT)

    def test_the_folder_of_homes_and_the_callers_own_home_with_its_folders_and_those_above_it_are_refused(self):
        # With HOME elsewhere Wine knows nothing of the caller's home: the password file gives it,
        # by the caller's own user number (the tests run as root). /home is a temporary folder
        # bound there in the namespace.
        namespace = MountNamespace(self, for_wine=True)
        users, own, downloads = self.folder("users"), self.folder("data/players/me"), self.folder("disk/dl")
        for folder in (users + "/player", users + "/player/Games/Game", own, own + "/Games/Game", own + "/Documents",
                       downloads):
            make_tree(folder, FIXTURE)
        # The caller keeps Downloads on another disk: it is theirs wherever the start lies.
        write_text(os.path.join(own, ".config", "user-dirs.dirs"), 'XDG_DOWNLOAD_DIR="%s"\n' % downloads)
        mount_password_file(self, namespace, "root:x:0:0:root:%s:/bin/sh\nplayer:x:1000:1000::/home/player:/bin/sh\n" % own)
        namespace.mount("--bind", users, "/home")
        server = OwnWineServer(self, within=namespace)
        players, data = os.path.dirname(own), os.path.dirname(os.path.dirname(own))
        self.assertRefusedAndSwept(server, self.tmp, [
            ("/home", "Z:\\home", "the folder of user profiles"),
            (own, on_z(own), "your home folder"),
            (players, on_z(players), "above your home folder"),
            (data, on_z(data), "above your home folder"),
            (self.tmp, on_z(self.tmp), "above your home folder"),
            (own + "/Documents", on_z(own + "/Documents"), "a personal folder such as Desktop or Documents"),
            (downloads, on_z(downloads), "a personal folder such as Desktop or Documents"),
        ], [("/home/player/Games/Game", users + "/player/Games/Game"), (own + "/Games/Game", own + "/Games/Game")])

    def test_the_callers_home_is_refused_when_its_entry_lies_deep_in_a_long_password_file(self):
        # The file is read in many parts: the caller's entry comes after thousands of others.
        namespace = MountNamespace(self, for_wine=True)
        own = self.folder("data/players/me")
        for folder in (own, own + "/Documents", own + "/Games/Game"):
            make_tree(folder, FIXTURE)
        others = "".join("user%04d:x:%d:%d::/nonexistent/user%04d:/usr/sbin/nologin\n" % (at, 2000 + at, 2000 + at, at)
                         for at in range(1500))
        self.assertGreater(len(others), 4 * 16 * 1024)
        mount_password_file(self, namespace, others + "root:x:0:0:root:%s:/bin/sh\n" % own)
        server = OwnWineServer(self, within=namespace)
        self.assertRefusedAndSwept(server, self.tmp, [
            (own, on_z(own), "your home folder"),
            (own + "/Documents", on_z(own + "/Documents"), "a personal folder such as Desktop or Documents"),
        ], [(own + "/Games/Game", own + "/Games/Game")])

    def test_the_home_that_home_names_is_refused_with_its_folders(self):
        # A container started with a bare user id: its password file lists no home for the caller,
        # and HOME is the only source, as it is for the Linux program.
        namespace = MountNamespace(self, for_wine=True)
        home, downloads = self.folder("container/home"), self.folder("disk/dl")
        for folder in ("", "Documents", ".config", ".steam", "Games/Game"):
            make_tree(os.path.join(home, folder), FIXTURE)
        make_tree(downloads, FIXTURE)
        write_text(os.path.join(home, ".config", "user-dirs.dirs"), 'XDG_DOWNLOAD_DIR="%s"\n' % downloads)
        mount_password_file(self, namespace, "nobody:x:65534:65534::/nonexistent:/usr/sbin/nologin\n")
        server = OwnWineServer(self, within=namespace)
        env = {"HOME": home}
        server.run(["cmd", "/c", "exit"], cwd=self.tmp, env=env)  # the session starts before any start is judged
        game = os.path.join(home, "Games", "Game")
        self.assertRefusedAndSwept(server, self.tmp, [
            (home, on_z(home), "your home folder"),
            (home + "/Documents", on_z(home + "/Documents"), "a personal folder such as Desktop or Documents"),
            (home + "/.config", on_z(home + "/.config"), "a folder of application settings and data"),
            (home + "/.steam", on_z(home + "/.steam"), "Steam's own folder"),
            (downloads, on_z(downloads), "a personal folder such as Desktop or Documents"),
        ], [(game, game)], env=env)

    def test_every_listed_home_and_the_folders_of_the_one_started_in_are_refused(self):
        self.assertHomesOfThePasswordFileRefused(drive_on_home=False)

    def test_so_they_are_with_a_drive_letter_mapped_to_the_home(self):
        # A drive the player mapped to their home: Wine then names every folder in it by that drive.
        self.assertHomesOfThePasswordFileRefused(drive_on_home=True)

    def test_a_start_whose_folders_change_while_it_is_judged_is_judged_alike(self):
        # Under Wine the folders named are first told apart from the start's by their status, which
        # holds while the start's folders do not change; when one changed meanwhile, the start is
        # judged again by identity. Here they change all along: each start, many times over, is
        # refused or swept as it is when they stand still.
        namespace = MountNamespace(self, for_wine=True)
        home = self.folder("container/home")
        for folder in ("", "Documents", "Games/Game"):
            make_tree(os.path.join(home, folder), FIXTURE)
        mount_password_file(self, namespace, "nobody:x:65534:65534::/nonexistent:/usr/sbin/nologin\n")
        server = OwnWineServer(self, within=namespace)
        env = {"HOME": home}
        server.run(["cmd", "/c", "exit"], cwd=self.tmp, env=env)  # the session starts before any start is judged
        documents, games = os.path.join(home, "Documents"), os.path.join(home, "Games")
        cases = [(home, "your home folder"), (documents, "a personal folder such as Desktop or Documents")]
        before = snapshot(home)
        with Churn([home, documents, games]):
            for attempt in range(10):
                for cwd, reason in cases:
                    with self.subTest(folder=cwd, attempt=attempt):
                        self.assertEqual(server.run([PROGRAM], cwd=cwd, env=env), Result(1, b"", refusal(on_z(cwd), reason)))
            game = os.path.join(games, "Game")
            self.assertEqual(server.run([PROGRAM], cwd=game, env=env), Result(0, b"", b""))
        self.assertEqual(sorted(snapshot(game)), SWEPT)
        self.assertEqual(outside(snapshot(home), "Games/Game"), outside(before, "Games/Game"))

    def assertHomesOfThePasswordFileRefused(self, drive_on_home):
        namespace = MountNamespace(self, for_wine=True)
        player, alice = self.folder("homes/player"), self.folder("homes/alice")
        for folder in ("", "Documents", "Dokumente", ".config", ".steam", ".local/share", "Games/Game"):
            make_tree(os.path.join(player, folder), FIXTURE)
        make_tree(alice, FIXTURE + [".ssh/id_rsa", ".ssh/known_hosts"])
        write_text(os.path.join(player, ".config", "user-dirs.dirs"), 'XDG_DOCUMENTS_DIR="$HOME/Dokumente"\n')
        mount_password_file(self, namespace, "root:x:0:0:root:/root:/bin/sh\nplayer:x:1000:1000::%s:/bin/sh\n"
                                 "alice:x:1001:1001::%s/:/bin/sh\n" % (player, alice))
        server = OwnWineServer(self, within=namespace)
        shown = on_z
        if drive_on_home:
            os.symlink(player, os.path.join(server.prefix, "dosdevices", "h:"))
            shown = lambda path: "H:" + (path[len(player):] or "/").replace("/", "\\") if path.startswith(player) else on_z(path)
        cases = [
            (player, "the root of a drive" if drive_on_home else "a user's home folder"),
            (alice, "a user's home folder"),
            (os.path.join(player, "Documents"), "a personal folder such as Desktop or Documents"),
            (os.path.join(player, "Dokumente"), "a personal folder such as Desktop or Documents"),
            (os.path.join(player, ".config"), "a folder of application settings and data"),
            (os.path.join(player, ".local", "share"), "a folder of application settings and data"),
            (os.path.join(player, ".steam"), "Steam's own folder"),
        ]
        game = os.path.join(player, "Games", "Game")
        self.assertRefusedAndSwept(server, os.path.dirname(player), [(cwd, shown(cwd), reason) for cwd, reason in cases],
                                   [(game, game)])


    def test_on_whole_second_times_a_home_given_its_times_back_is_judged_by_identity(self):
        # A file system that keeps times to the second: the home's times are flipped between
        # two values all along, each flip within one second of the last, so a status read
        # between two flips reads as before once flipped back. Each start is still refused.
        namespace = MountNamespace(self, for_wine=True)
        drive = self.folder("coarse")
        namespace.mount_fresh_ext4(drive, inode_size=128)
        home = os.path.join(drive, "home")
        flip = ("import os, sys\nfor folder in sys.argv[1:]:\n    os.makedirs(folder, exist_ok=True)\n"
                "while True:\n    os.utime(sys.argv[1], (1e9, 1e9))\n    os.utime(sys.argv[1], (2e9, 2e9))\n")
        games = os.path.join(home, "Games", "Game")
        flipper = subprocess.Popen(namespace.command([sys.executable, "-c", flip, home, games]),
                                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        self.addCleanup(flipper.wait)
        self.addCleanup(flipper.kill)
        mount_password_file(self, namespace, "nobody:x:65534:65534::/nonexistent:/usr/sbin/nologin\n")
        server = OwnWineServer(self, within=namespace)
        env = {"HOME": home}
        server.run(["cmd", "/c", "exit"], cwd=self.tmp, env=env)  # the session starts before any start is judged
        times = namespace.run([sys.executable, "-c", "import os, sys; print(os.stat(sys.argv[1]).st_ctime_ns)", home])
        self.assertEqual(int(times.stdout) % 10**9, 0, "the file system keeps times finer than a second")
        for attempt in range(30):
            with self.subTest(attempt=attempt):
                self.assertEqual(server.run([PROGRAM], cwd=home, env=env), Result(1, b"", refusal(on_z(home), "your home folder")))
        if flipper.poll() is not None:
            self.fail("the times stopped flipping: %s" % flipper.stderr.read().decode(errors="replace"))
        self.assertEqual(server.run([PROGRAM], cwd=games, env=env), Result(0, b"", b""))


class Churn:
    """Makes and removes a file in each of folders, all along, while it is entered: each
    folder's times move at every tick of the host's clock. A failure to do so fails the test."""

    NAME = ".churn"

    def __init__(self, folders):
        self.folders, self.stop, self.failure = folders, threading.Event(), None
        self.thread = threading.Thread(target=self.churn, daemon=True)

    def churn(self):
        try:
            while not self.stop.is_set():
                for folder in self.folders:
                    path = os.path.join(folder, self.NAME)
                    open(path, "w").close()
                    os.remove(path)
                time.sleep(0.0002)
        except OSError as failure:
            self.failure = failure

    def __enter__(self):
        self.thread.start()
        return self

    def __exit__(self, *exc):
        self.stop.set()
        self.thread.join()
        if self.failure and not exc[0]:
            raise AssertionError("the folders stopped changing: %s" % self.failure)


@unittest.skipUnless(ON_WINDOWS, "the Linux program's own are tested in LinuxRoot")
class LinuxSystemFoldersUnderWine(TreeTestCase):
    """Under Wine, in a private mount namespace with a Wine server of its own: temporary folders
    bound over /opt and /usr/local, /usr/local and its games folder bound once more elsewhere, and
    a tmpfs standing for a USB drive whose root is bound once more onto a folder of its own."""

    def test_the_hosts_system_folders_and_drive_roots_are_refused_and_the_games_in_them_swept(self):
        namespace = MountNamespace(self, for_wine=True)
        opt, local, usb = self.folder("opt"), self.folder("local"), self.folder("usb")
        for folder in (opt, opt + "/G", local, local + "/tools", local + "/games", local + "/games/G", local + "/games/G2"):
            make_tree(folder, FIXTURE)
        namespace.mount("--bind", opt, "/opt")
        namespace.mount("--bind", local, "/usr/local")
        # Wine names a folder bound from inside a file system by where it is bound: the same
        # folder all the same, as the Linux program finds.
        local_again, games_again = self.folder("local-again"), self.folder("games-again")
        namespace.mount("--bind", "/usr/local", local_again)
        namespace.mount("--bind", "/usr/local/games", games_again)
        namespace.mount("-t", "tmpfs", "tarnsweep-test", usb)
        files = " ".join(FIXTURE + ["Games/G/" + name for name in FIXTURE])
        made = namespace.run(["sh", "-c", 'cd "$0" && mkdir again && for f in %s; do mkdir -p "$(dirname "$f")" && '
                              'echo "$f" > "$f"; done' % files, usb])
        self.assertEqual(made.status, 0, made.stderr)
        namespace.mount("--bind", usb, usb + "/again")
        server = OwnWineServer(self, within=namespace)
        os_folder = "a folder of the operating system"
        for cwd, shown, reason in [
            ("/opt", "Z:\\opt", os_folder),
            ("/usr/local", "Z:\\usr\\local", os_folder),
            ("/usr/local/tools", "Z:\\usr\\local\\tools", os_folder),
            ("/usr/local/games", "Z:\\usr\\local\\games", os_folder),
            (local_again + "/tools", on_z(local_again + "/tools"), os_folder),
            (games_again, on_z(games_again), os_folder),
            (usb, on_z(usb), "the root of a drive"),
            (usb + "/again", on_z(usb + "/again"), "the root of a drive"),  # Wine names it so
            # A package's game lies among the system's folders, wherever they are bound.
            ("/usr/local/games/G", "Z:\\usr\\local\\games\\G", "inside the system's folders"),
            (games_again + "/G2", on_z(games_again + "/G2"), "inside the system's folders"),
        ]:
            with self.subTest(folder=cwd):
                before = namespace.snapshot(self.tmp)
                self.assertEqual(server.run([PROGRAM], cwd=cwd), Result(1, b"", refusal(shown, reason)))
                self.assertEqual(namespace.snapshot(self.tmp), before)
        for game, seen_here in [("/opt/G", opt + "/G"), (usb + "/Games/G", usb + "/Games/G")]:
            with self.subTest(game=game):
                self.assertEqual(server.run([PROGRAM], cwd=game), Result(0, b"", b""))
                self.assertEqual(sorted(namespace.snapshot(seen_here)), SWEPT)

if __name__ == "__main__":
    unittest.main()
