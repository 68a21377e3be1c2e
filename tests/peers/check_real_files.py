"""binquelm-cli check on files written by other tools: what it lists for each, and that files
those tools write in the form the converters read pass it.

Usage: check_real_files.py BINQUELM_CLI"""
import os
import subprocess
import sys
import tempfile
import unittest

from intelhex import IntelHex

CLI = None


def run(*args, cwd):
    return subprocess.run(list(args), cwd=cwd, capture_output=True, text=True, check=False)


class CheckOnRealFiles(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.TemporaryDirectory()
        d = cls.dir.name
        cls.d = d
        # 200,000 bytes: past 64 KiB, where objcopy switches to type 02 records; short of a
        # multiple of 16 by 0 bytes, and a 1000-byte file for a short last dump line.
        data = bytes((i * 7 + i // 251) % 256 for i in range(200000))
        with open(os.path.join(d, "fw.bin"), "wb") as f:
            f.write(data)
        with open(os.path.join(d, "small.bin"), "wb") as f:
            f.write(data[:1000])
        tools = [
            ["objcopy", "-I", "binary", "-O", "ihex", "fw.bin", "objcopy.hex"],
            ["objcopy", "-I", "binary", "-O", "ihex", "--set-start", "0x08000131", "small.bin",
             "start.hex"],
            ["srec_cat", "fw.bin", "-binary", "-o", "srec32.hex", "-intel"],
            ["srec_cat", "fw.bin", "-binary", "-o", "srec16.hex", "-intel",
             "-Output_Block_Size", "16"],
        ]
        for tool in tools:
            subprocess.run(tool, cwd=d, check=True)
        ih = IntelHex()
        ih.loadbin(os.path.join(d, "fw.bin"))
        ih.write_hex_file(os.path.join(d, "intelhex.hex"))
        for name, source in (("xxd.txt", "fw.bin"), ("xxd-short.txt", "small.bin")):
            with open(os.path.join(d, name), "w") as out:
                subprocess.run(["xxd", source], cwd=d, stdout=out, check=True)
        with open(os.path.join(d, "hexdump-c.txt"), "w") as out:
            subprocess.run(["hexdump", "-C", "small.bin"], cwd=d, stdout=out, check=True)
        with open(os.path.join(d, "page.hex"), "w") as out:
            out.write("<!DOCTYPE html>\n<html><head><title>fw.hex</title></head>\n"
                      "<body><pre>:100000000001020304</pre></body></html>\n")
        with open(os.path.join(d, "srec16.hex")) as src:
            text = src.read()
        with open(os.path.join(d, "utf16.hex"), "wb") as out:
            out.write(text.encode("utf-16"))

    @classmethod
    def tearDownClass(cls):
        cls.dir.cleanup()

    def check(self, name, *args):
        result = run(CLI, "check", *args, name, cwd=self.d)
        print("\n$ binquelm-cli check %s\n%s" % (" ".join(args + (name,)), result.stdout.rstrip()))
        return result

    def test_files_in_the_read_form_pass(self):
        for name in ("srec16.hex", "intelhex.hex", "xxd.txt"):
            result = self.check(name)
            self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
            self.assertIn("nothing to list", result.stdout)

    def test_standard_intel_hex_is_said_to_be_so(self):
        # The peers' own Intel HEX converts with to-quelm; read as Quelm hex, as quelm-to-bin
        # reads it, it would come out otherwise, and --as quelm lists where.
        for name in ("objcopy.hex", "start.hex", "srec32.hex"):
            result = self.check(name)
            self.assertEqual(result.returncode, 1, name)
            self.assertTrue(result.stdout.startswith(
                name + ": standard Intel HEX, which to-quelm converts as it stands; quelm-to-bin "
                "and the window would misread it in "), result.stdout)
            self.assertEqual(result.stdout.count("\n"), 1, result.stdout)

    def test_what_is_listed(self):
        cases = [
            ("objcopy.hex", ["objcopy.hex:4097: record type 02 (extended segment address 1000: "
                             "base 0x10000, not applied) is read as data",
                             "3 records of type 02 were read as data"]),
            ("start.hex", ["record type 05 (start linear address 08000131) is read as data: "
                           "4 bytes stored at 0x0 to 0x3",
                           "overwrites 0x0 to 0x3, stored by an earlier line"]),
            ("srec32.hex", ["srec32.hex:2: count 20 (32 bytes) is above 16: the line is skipped",
                            "6250 records of more than 16 bytes were skipped (5 listed)"]),
            ("xxd-short.txt", ["xxd-short.txt:63: holds 8 bytes; the read adds 8 more at 0x3E8 "
                               "to 0x3EF"]),
            ("hexdump-c.txt", ["seems to be the output of hexdump -C (no colon after its "
                               "offsets), which the hex dump read does not take as meant: "
                               "converting it stores 0 bytes and writes 0 bytes"]),
            ("page.hex", ["seems to be an HTML page, neither Quelm hex nor a hex dump"]),
            ("utf16.hex", ["seems to be UTF-16 text (two bytes a character)"]),
        ]
        for name, says in cases:
            standard = name in ("objcopy.hex", "start.hex", "srec32.hex")
            result = self.check(name, "--as", "quelm") if standard else self.check(name)
            self.assertEqual(result.returncode, 1, name)
            for text in says:
                self.assertIn(text, result.stdout, name)

    def test_a_file_of_another_kind_read_as_told_says_what_converting_it_does(self):
        result = self.check("page.hex", "--as", "quelm")
        self.assertEqual(result.returncode, 1)
        self.assertIn("not Quelm hex: converting it stores 0 bytes and writes 524288 bytes of "
                      "0xFF", result.stdout)

    def test_compare_tells_the_peers_files_apart(self):
        same = run(CLI, "compare", "fw.bin", "srec16.hex", cwd=self.d)
        self.assertEqual(same.returncode, 0, same.stdout)
        # Read as Quelm hex, the peers' standard Intel HEX makes another image; compare
        # recognises it as standard Intel HEX, which is the image they mean.
        for name in ("objcopy.hex", "srec32.hex"):
            differs = run(CLI, "compare", "--as-b", "quelm", "fw.bin", name, cwd=self.d)
            self.assertEqual(differs.returncode, 1, name)
            same = run(CLI, "compare", "fw.bin", name, cwd=self.d)
            self.assertEqual(same.returncode, 0, name + ": " + same.stdout + same.stderr)


if __name__ == "__main__":
    CLI = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
