"""Settings moved between Windows and the host program, under 64-bit Wine:
the registry editor's export of what the Windows program saved is the host
program's settings file as it stands, and the file the host program saved
into imports back into Windows.

  PYTHONPATH=tests python3 -m harness.test_settings_exchange --wine /usr/lib/wine/wine64
      --program build/host/tovrik --client build/host/windows/stand_in_client.exe

A machine whose kernel refuses to execute the loader skips the run with
exit code 77; any other failure of Wine fails it.
"""

import argparse
import codecs
import os
import sys
import unittest

from .scenarios import FRANCAIS, Run, Sheet, configured
from .targets import SETTINGS_ROOT, HostWineTarget, parse_regedit4, regedit4
from .wine import refused_by_kernel

CLIENT = FRANCAIS
# What the Windows program saved for two copies, in its code page, 1252.
WINDOWS_SETTINGS = {"Path": CLIENT, **configured("CAFÉ", "Café €", name="José", path=None),
                    **configured("NEWS", "http://vurezez.example/news", path=None)}
# A copy saved where the code page has Ł (1250). The editor reads REGEDIT4
# text in the prefix's code page, 1252, so this one comes in its UTF-16 form.
OTHER_CODE_PAGE = configured("Łódź", "Piotrkowska", name="Paweł", path=None)
CONFIGURED_RUNS = (
    Run("CAFÉ", started=(CLIENT + " -nJosé -sCafé €",)),
    Run("NEWS", started=(CLIENT + " -nReader7 -uhttp://vurezez.example/news",)),
)
# A new copy, whose first run fills in its sheet from a script.
NEW_COPY, NEW_NAME, NEW_KEYWORD = "Météo", "Zoë", "Météo €"
FIRST_RUN = Run(NEW_COPY, sheet=Sheet(path=CLIENT, actions=(("keyword", NEW_KEYWORD), ("name", NEW_NAME), "ok")),
                started=(f"{CLIENT} -n{NEW_NAME} -s{NEW_KEYWORD}",))


def by_key(values):
    """Settings as parse_regedit4 gives them: subkey paths in upper case."""
    return {subkey.upper(): value for subkey, value in values.items()}


def utf16_editor_text(values):
    """regedit4(values) in the editor's later form: UTF-16 LE after a BOM."""
    text = regedit4(values).replace("REGEDIT4", "Windows Registry Editor Version 5.00", 1)
    return codecs.BOM_UTF16_LE + text.encode("utf-16-le")


def without_key(lines, key):
    """`lines` of editor text less the key `key` and every key below it,
    each from its header line up to the next header."""
    kept, inside = [], False
    for line in lines:
        if line.startswith("["):
            name = line[1:line.find("]")].upper()
            inside = name == key.upper() or name.startswith(key.upper() + "\\")
        if not inside:
            kept.append(line)
    return kept


class SettingsExchangeTest(unittest.TestCase):
    target = None
    maxDiff = None

    @classmethod
    def setUpClass(cls):
        target = cls.target
        target.start()
        target.place(target.client, CLIENT)
        windows = os.path.join(target.work, "windows.reg")
        with open(windows, "w", encoding="cp1252", newline="") as out:
            out.write(regedit4(WINDOWS_SETTINGS))
        other = os.path.join(target.work, "other-code-page.reg")
        with open(other, "wb") as out:
            out.write(utf16_editor_text(OTHER_CODE_PAGE))
        target.prefix.import_registry(windows)
        target.prefix.import_registry(other)
        target.registry_file = os.path.join(target.work, "export.reg")
        target.prefix.export_registry(SETTINGS_ROOT, target.registry_file)
        with open(target.registry_file, "rb") as exported:
            cls.exported = exported.read()

    @classmethod
    def tearDownClass(cls):
        cls.target.stop()

    def setUp(self):
        # Each test starts from the export as the editor wrote it.
        with open(self.target.registry_file, "wb") as settings:
            settings.write(self.exported)

    def editor_lines(self, data):
        """The lines of a file in the editor's UTF-16 form, asserting that
        form: a BOM, then UTF-16 LE text whose every line ends in CR LF."""
        self.assertEqual(data[:2], codecs.BOM_UTF16_LE, "UTF-16 LE with its BOM")
        text = data[2:].decode("utf-16-le")
        bare = text.replace("\r\n", "")
        self.assertFalse("\r" in bare or "\n" in bare or not text.endswith("\r\n"), "every line ends in CR LF")
        return text.split("\r\n")

    def imported_into_windows(self):
        """The editor's export of the settings file after importing it into
        a prefix that has no settings, so that all it holds came from the file."""
        prefix = self.target.prefix
        prefix.wine("reg", "delete", "HKCU\\America Online", "/f")
        prefix.import_registry(self.target.registry_file)
        back = os.path.join(self.target.work, "back.reg")
        prefix.export_registry(SETTINGS_ROOT, back)
        with open(back, "rb") as exported:
            return exported.read()

    def check_run(self, run):
        outcome = self.target.run(run, len(run.started))
        self.assertEqual(outcome.exit_code, 0, "exit code")
        self.assertEqual(outcome.complaints + outcome.messages, [], "what the program said on standard error")
        self.assertEqual(outcome.started, [self.target.as_seen_by_client(line) for line in run.started],
                         "command lines the client got")

    def test_windows_settings_start_each_copy_on_the_host(self):
        lines = self.editor_lines(self.exported)
        self.assertEqual(lines[0], "Windows Registry Editor Version 5.00")
        self.assertEqual(parse_regedit4("\n".join(lines)), by_key({**WINDOWS_SETTINGS, **OTHER_CODE_PAGE}))
        for run in CONFIGURED_RUNS:
            with self.subTest(copy=run.copy):
                self.check_run(run)
        with open(self.target.registry_file, "rb") as settings:
            self.assertEqual(settings.read(), self.exported, "a configured run writes nothing")

    def test_a_new_copy_saves_into_the_export_which_imports_back_into_windows(self):
        self.check_run(FIRST_RUN)
        with open(self.target.registry_file, "rb") as settings:
            saved = settings.read()
        lines = self.editor_lines(saved)
        self.assertEqual(without_key(lines, f"{SETTINGS_ROOT}\\{NEW_COPY}"), self.editor_lines(self.exported),
                         "every other line as it was")
        typed = configured(NEW_COPY, NEW_KEYWORD, name=NEW_NAME, path=None)
        everything = by_key({**WINDOWS_SETTINGS, **OTHER_CODE_PAGE, **typed})
        self.assertEqual(parse_regedit4("\n".join(lines)), everything)

        exported_again = self.imported_into_windows()
        self.assertEqual(parse_regedit4("\n".join(self.editor_lines(exported_again))), everything,
                         "the settings in Windows after the import")
        # The new keys went where the editor lists them, written as it writes them.
        self.assertEqual(exported_again, saved, "the editor's export of them is the file the program saved")

    def test_a_save_into_a_hand_made_file_keeps_what_every_other_line_means(self):
        # Another copy's keyword in a hex list left open at the end of the
        # file: the new copy's lines must not be taken into it.
        kept = {"Path": CLIENT, **configured("CAFÉ", "Café €", name="José", path=None)}
        with open(self.target.registry_file, "w", encoding="cp1252", newline="") as out:
            out.write(regedit4(kept).replace("\r\n", "\n") +
                      f"[{SETTINGS_ROOT}\\OTHER\\Keyword]\n@=hex(1):41,42,00,\\")
        self.check_run(FIRST_RUN)

        imported = parse_regedit4("\n".join(self.editor_lines(self.imported_into_windows())))
        typed = configured(NEW_COPY, NEW_KEYWORD, name=NEW_NAME, path=None)
        self.assertEqual(imported, by_key({**kept, "OTHER\\Keyword": "AB", **typed}),
                         "the settings in Windows after an import of the saved file")


SKIPPED = 77


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    parser.add_argument("--wine", required=True, help="the 64-bit Wine loader")
    parser.add_argument("--program", required=True, help="the host program")
    parser.add_argument("--client", required=True, help="the 64-bit Windows stand-in client")
    options, rest = parser.parse_known_args()
    for path in (options.program, options.client):
        if not os.path.isfile(path):
            parser.error(f"{path} is missing: build it first")
    if refused_by_kernel(options.wine):
        print(f"SKIPPED: this machine cannot execute 64-bit programs: the kernel refuses "
              f"{options.wine} (Exec format error)")
        sys.exit(SKIPPED)
    SettingsExchangeTest.target = HostWineTarget(options.program, options.client, options.wine, 64)
    SettingsExchangeTest.target.stop_when_ended()
    unittest.main(argv=[sys.argv[0], "-v", *rest])


if __name__ == "__main__":
    main()
