"""The installed game: cmake --install into a temporary prefix, started from another working directory
with HOME and the XDG folders in a scratch folder; the desktop entry, icons, manual page and metainfo
validated; the window's icon and class; the Debian package built and its contents listed; the
uninstall target leaving nothing behind."""

import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import Game, parse_settings  # noqa: E402
from menu_screen import HOVER_Y, selected_item  # noqa: E402

APP_ID = "org.grumbit.Grumbit"
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)


def build_dir():
    path = os.environ.get("GRUMBIT_BINARY_DIR")
    if not path or not os.path.isfile(os.path.join(path, "CPackConfig.cmake")):
        raise AssertionError("GRUMBIT_BINARY_DIR must name the configured build folder")
    return path


def run_bytes(*command):
    done = subprocess.run(command, capture_output=True, timeout=240)
    if done.returncode != 0:
        raise AssertionError("%s failed (%d)" % (" ".join(command), done.returncode))
    return done.stdout


def run(*command, cwd=None):
    done = subprocess.run(command, cwd=cwd, capture_output=True, text=True, timeout=240)
    if done.returncode != 0:
        raise AssertionError("%s failed (%d):\n%s%s" % (" ".join(command), done.returncode, done.stdout, done.stderr))
    return done.stdout


class InstallTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        parent = os.path.join(build_dir(), "e2e-runs")
        os.makedirs(parent, exist_ok=True)
        cls.scratch = tempfile.mkdtemp(prefix="grumbit-install-", dir=parent)
        cls.prefix = os.path.join(cls.scratch, "prefix")
        run("cmake", "--install", build_dir(), "--prefix", cls.prefix)

    @classmethod
    def tearDownClass(cls):
        if os.environ.get("GRUMBIT_E2E_KEEP") != "1":
            shutil.rmtree(cls.scratch, ignore_errors=True)

    def installed(self, *parts):
        return os.path.join(self.prefix, *parts)

    def player(self, name):
        """A scratch home with its XDG folders, and the environment that points the game at it."""
        home = os.path.join(self.scratch, name)
        os.makedirs(home)
        return home, {"HOME": home, "XDG_CONFIG_HOME": os.path.join(home, "config"),
                      "XDG_DATA_HOME": os.path.join(home, "data")}

    def wait_menu(self, game):
        game.wait_window()
        game.wait_log("Menu ready", timeout=60)
        game.mouse_move(512, HOVER_Y["Play"])
        game.wait_picture(lambda png: (selected_item(png) == "Play", "menu with Play selected"), timeout=60)

    def test_layout_desktop_entry_icons_and_metainfo(self):
        program = self.installed("games", "grumbit")
        self.assertTrue(os.access(program, os.X_OK))
        self.assertNotIn(b".debug_info", run_bytes("objdump", "-h", program), "the installed program is stripped")
        self.assertFalse(os.path.lexists(self.installed("bin", "grumbit")), "the program is in games/ only")
        data = self.installed("share", "games", "grumbit")
        for relative in ("scenes/level1.scene", "fonts/FreeUniversal-Bold.ttf", "images/menuBG.png",
                         "cfg/grumbit.cfg", "cfg/settings.xml"):
            self.assertTrue(os.path.isfile(os.path.join(data, relative)), relative)
        # The font stays the font package's, under its own licence.
        self.assertEqual(os.readlink(os.path.join(data, "fonts", "FreeUniversal-Bold.ttf")),
                         "/usr/share/fonts/truetype/freefont/FreeSansBold.ttf")
        self.assertEqual(os.listdir(os.path.join(data, "fonts")), ["FreeUniversal-Bold.ttf"])
        source = os.environ["GRUMBIT_SOURCE_DIR"]
        with open(os.path.join(source, "data", "cfg", "settings.xml")) as shipped, \
                open(os.path.join(data, "cfg", "settings.xml")) as installed:
            self.assertEqual(installed.read(), shipped.read(), "the defaults, not what a player saved")
        for name in ("grumbit", "icons", "screenshots", ".data-staged"):
            self.assertFalse(os.path.exists(os.path.join(data, name)), name)
        for size in ICON_SIZES:
            icon = self.installed("share", "icons", "hicolor", "%dx%d" % (size, size), "apps", "grumbit.png")
            self.assertEqual(run("identify", "-format", "%w %h", icon), "%d %d" % (size, size))
        entry = self.installed("share", "applications", APP_ID + ".desktop")
        run("desktop-file-validate", entry)
        with open(entry) as stream:
            self.assertIn("StartupWMClass=grumbit\n", stream.read())
        manual = re.sub(".\b", "", run("man", "--warnings", "-l", "-Tutf8",
                                       self.installed("share", "man", "man6", "grumbit.6")))
        for section in ("SYNOPSIS", "OPTIONS", "FILES", "ENVIRONMENT", "EXIT STATUS"):
            self.assertIn(section, manual)
        run("appstreamcli", "validate", "--no-net", "--strict",
            self.installed("share", "metainfo", APP_ID + ".metainfo.xml"))

    def test_runs_from_another_directory_with_settings_and_screenshots_in_the_xdg_folders(self):
        home, env = self.player("first-run")
        with Game(program=self.installed("games", "grumbit"), env=env) as game:
            self.wait_menu(game)
            # The desktop ties the window to its launcher by the class, and shows its icons.
            self.assertEqual(game.window_property("WM_CLASS"), '"grumbit", "grumbit"')
            icons = game.window_property("_NET_WM_ICON")
            for size in ICON_SIZES:
                self.assertIn("Icon (%d x %d)" % (size, size), icons)
            game.key("F12")
            line = game.wait_log("Screenshot saved to ")
            picture = line.split("Screenshot saved to ", 1)[1]
            self.assertEqual(os.path.dirname(picture), os.path.join(home, "data", "grumbit", "screenshots"))
            self.assertTrue(os.path.isfile(picture))
            self.assertEqual(game.terminate(), 0)
            self.assertEqual(os.listdir(game.dir), [], "nothing lands in the working directory")
        archive = os.path.join(home, "config", "grumbit", "settings.xml")
        with open(archive) as stream:
            keys, _, ints = parse_settings(stream.read())
        self.assertEqual(keys, [87, 83, 65, 68, 32, 289, 293, 69, 81])
        self.assertEqual((ints["width"], ints["height"]), (1024, 768))

    def test_files_the_player_names_are_relative_to_the_working_directory(self):
        home, env = self.player("own-files")
        files = {"my.cfg": "width=640\nheight=480\nsettings=saves/mine.xml\n", "saves/.keep": ""}
        with Game(args=["--configfile", "my.cfg"], program=self.installed("games", "grumbit"), env=env,
                  files=files) as game:
            game.wait_window()
            self.assertEqual(game.wait_window_size(640, 480), (640, 480))
            self.assertEqual(game.terminate(), 0)
            with open(game.path("saves/mine.xml")) as stream:
                _, _, ints = parse_settings(stream.read())
        self.assertEqual((ints["width"], ints["height"]), (640, 480))
        self.assertFalse(os.path.exists(os.path.join(home, "config", "grumbit")))

    def test_debian_package(self):
        output = os.path.join(self.scratch, "deb")
        run("cpack", "-G", "DEB", "--config", os.path.join(build_dir(), "CPackConfig.cmake"), "-B", output)
        [package] = glob.glob(os.path.join(output, "*.deb"))
        contents = run("dpkg-deb", "--contents", package)
        self.assertNotIn("./usr/bin/", contents)
        self.assertIn("./usr/share/games/grumbit/fonts/FreeUniversal-Bold.ttf -> "
                      "/usr/share/fonts/truetype/freefont/FreeSansBold.ttf", contents)
        for path in ("./usr/games/grumbit", "./usr/share/man/man6/grumbit.6",
                     "./usr/share/games/grumbit/scenes/level1.scene", "./usr/share/games/grumbit/cfg/settings.xml",
                     "./usr/share/applications/%s.desktop" % APP_ID, "./usr/share/metainfo/%s.metainfo.xml" % APP_ID,
                     "./usr/share/icons/hicolor/256x256/apps/grumbit.png"):
            self.assertIn(path, contents)
        depends = run("dpkg-deb", "--field", package, "Depends")
        for library in ("fonts-freefont-ttf", "libglfw3", "libglew", "libopenal1", "libalut0", "libfreetype6", "libfreeimage3", "libstb0",
                        "libboost-serialization", "libboost-program-options", "libboost-thread", "libbullet", "libc6"):
            self.assertIn(library, depends)
        self.assertEqual(run("dpkg-deb", "--field", package, "Section").strip(), "games")

    def test_a_configuration_folder_that_cannot_be_made_is_named_with_its_cause(self):
        home, env = self.player("blocked")
        blocker = os.path.join(home, "config")
        with open(blocker, "w") as stream:  # a file where the folder should be (root ignores permissions)
            stream.write("not a folder\n")
        with Game(program=self.installed("games", "grumbit"), env=env) as game:
            self.wait_menu(game)
            self.assertIn("[ERROR]     Couldn't create %s/grumbit/settings.xml: Not a directory\n" % blocker,
                          game.stderr())
            self.assertEqual(game.terminate(), 0)

    def test_uninstall_removes_everything_installed(self):
        prefix = os.path.join(self.scratch, "removed")
        manifest = os.path.join(build_dir(), "install_manifest.txt")
        run("cmake", "--install", build_dir(), "--prefix", prefix)
        with open(manifest) as stream:
            self.assertTrue(all(line.startswith(prefix) for line in stream.read().split()))
        run("cmake", "--build", build_dir(), "--target", "uninstall")
        left = [os.path.join(folder, name) for folder, _, names in os.walk(prefix) for name in names]
        self.assertEqual(left, [])
        self.assertFalse(os.path.exists(os.path.join(prefix, "share", "games", "grumbit")))


if __name__ == "__main__":
    unittest.main()
