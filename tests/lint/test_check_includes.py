"""scripts/check-includes against a small tree: what it must refuse, and what it must let pass."""

import os
import subprocess
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(__file__), "..", "..", "scripts", "check-includes")

# (file, included line, refused?)
CASES = [
    ("core/a.cpp", "#include <X11/Xlib.h>", True),
    ("window/a.cpp", "#include <unistd.h>", True),
    ("shortcut/a.cpp", "#include <QWidget>", True),
    ("dialogs/a.cpp", "#include <windows.h>", True),
    ("core/b.cpp", '#include "platform/qt/x11.h"', True),
    ("core/c.cpp", '#include "platform/fake/fake_backend.h"', True),
    ("core/d.cpp", '#include "platform/posix/text_codec.h"', True),
    ("app/a.cpp", '#include "platform/entry.h"', False),
    ("core/e.cpp", '#include "platform/forms/form.h"', False),
    ("core/f.cpp", '#include "window/form_tazel.h"', False),
    ("core/g.cpp", "#include <string_view>", False),
    ("platform/qt/a.cpp", '#include "platform/fake/fake_backend.h"', True),
    ("platform/qt/b.cpp", '#include "platform/posix/files.h"', False),
    ("platform/win32/a.cpp", '#include "platform/posix/files.h"', True),
    ("platform/fake/a.cpp", '#include "platform/qt/qt_forms.h"', True),
    ("platform/pictures/a.cpp", '#include "platform/qt/qt_forms.h"', True),
    ("platform/pictures/b.cpp", "#include <jpeglib.h>", False),
    ("tests/unit/a.cpp", '#include "platform/fake/fake_backend.h"', False),
]


class CheckIncludesTest(unittest.TestCase):
    def test_each_include_is_judged_by_its_layer(self):
        with tempfile.TemporaryDirectory() as root:
            subprocess.run(["git", "init", "-q", root], check=True)
            for path, line, _ in CASES:
                os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(root, path), "w") as source:
                    source.write(line + "\n")
            result = subprocess.run([CHECK, root], capture_output=True, text=True)
        self.assertEqual(result.returncode, 1, result.stdout)
        for path, line, refused in CASES:
            with self.subTest(path=path, line=line):
                self.assertEqual(f"{path}:1:" in result.stderr, refused, result.stderr)


if __name__ == "__main__":
    unittest.main()
