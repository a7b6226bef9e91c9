"""Checks the built Windows program as a download: it imports only DLLs that ship with Windows,
stays small, and carries its manifest and version information.

Usage: check_windows_program.py PROGRAM VERSION"""

import re
import subprocess
import sys
import unittest

PROGRAM, VERSION = sys.argv[1], sys.argv[2]
# Only what every Windows program loads anyway: under Wine each further DLL makes every start
# slower and larger (the shell doubled both).
SYSTEM_DLLS = {"kernel32.dll", "ntdll.dll", "msvcrt.dll"}
SIZE_LIMIT = 256 * 1024


def tool_output(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


class WindowsProgram(unittest.TestCase):
    def test_imports_only_dlls_that_ship_with_windows(self):
        imports = re.findall(r"DLL Name: (\S+)", tool_output("x86_64-w64-mingw32-objdump", "-p", PROGRAM))
        self.assertTrue(imports)
        self.assertEqual([dll for dll in imports if dll.lower() not in SYSTEM_DLLS], [])

    def test_size(self):
        with open(PROGRAM, "rb") as f:
            self.assertLessEqual(len(f.read()), SIZE_LIMIT)

    def test_no_time_stamp_and_no_debug_information(self):
        headers = tool_output("x86_64-w64-mingw32-objdump", "-h", "-p", PROGRAM)
        self.assertIn("Time/Date\t\tThu Jan  1 00:00:00 1970", headers)
        self.assertNotIn(".debug_", headers)

    def test_manifest_and_version_information(self):
        resources = tool_output("x86_64-w64-mingw32-windres", "-J", "coff", "-i", PROGRAM, "-O", "rc")
        manifest = "".join(re.findall(r'^\s*"(.*)"\s*$', resources.split("RT_MANIFEST", 1)[1].split("END", 1)[0],
                                      re.M)).replace('""', '"')
        self.assertIn('<requestedExecutionLevel level="asInvoker" uiAccess="false"/>', manifest)
        self.assertIn('<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>', manifest)
        self.assertRegex(manifest, r"<longPathAware [^>]*>true</longPathAware>")
        for key, value in (("ProductName", "tarnSweep"), ("FileDescription", "CLI utility for Vantor Steam"),
                           ("FileVersion", VERSION), ("ProductVersion", VERSION)):
            self.assertIn(f'VALUE "{key}", "{value}"', resources)
        self.assertIn("FILEVERSION " + ", ".join(VERSION.split(".") + ["0"]), resources)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
