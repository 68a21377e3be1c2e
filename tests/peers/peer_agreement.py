"""Agreement with the Intel HEX tools people already trust.

Quelm hex written by binquelm-cli is read back by objcopy, srec_cat and Python's intelhex; Intel
HEX written by objcopy and srec_cat is read by binquelm-cli. Each must give the same image, with
0xFF wherever bytes were left out.

Usage: peer_agreement.py BINQUELM_CLI
"""
import os
import random
import shutil
import subprocess
import sys
import tempfile
import unittest

from intelhex import IntelHex

CLI = None
IMAGE_SIZE = 0x200000
STANDARD_SIZES = (0x80000, 0x100000, IMAGE_SIZE)
OPTION_PAIRS = {
    "defaults": [],
    "neither": ["--keep-segment-ff"],
    "line-only": ["--keep-segment-ff", "--omit-line-ff"],
    "both": ["--omit-line-ff"],
}


def flash_image(rng, size):
    """Random bytes with erased (0xFF) runs: whole blocks, line ends, a tail."""
    image = bytearray(rng.randbytes(size))
    for _ in range(rng.randrange(1, 6)):
        if size == 0:
            break
        start = rng.randrange(size)
        length = min(size - start, rng.randrange(1, 200000))
        image[start:start + length] = b"\xff" * length
    for line in range(0, size, 16 * 37):  # line ends erased here and there
        end = min(line + 16, size)
        cut = rng.randrange(line, end + 1)
        image[cut:end] = b"\xff" * (end - cut)
    return bytes(image)


def images():
    rng = random.Random(20261215)
    cases = {
        "one byte": b"\x5a",
        "seventeen bytes": bytes(range(17)),
        "one block": flash_image(rng, 0x10000),
        "block and a byte": flash_image(rng, 0x10001),
        "erased start": b"\xff" * 0x30010 + flash_image(rng, 0x20000),
        "almost full": flash_image(rng, IMAGE_SIZE - 5),
        "full": flash_image(rng, IMAGE_SIZE),
    }
    return cases


def run(args, **kwargs):
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL, **kwargs)


def read(path):
    with open(path, "rb") as f:
        return f.read()


class PeerAgreement(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory(prefix="binquelm-peers-")
        self.dir = self.folder.name

    def tearDown(self):
        self.folder.cleanup()

    def path(self, name):
        return os.path.join(self.dir, name)

    def write(self, name, data):
        with open(self.path(name), "wb") as f:
            f.write(data)
        return self.path(name)

    def test_peers_read_our_quelm_hex(self):
        for name, image in images().items():
            padded = image + b"\xff" * (IMAGE_SIZE - len(image))
            source = self.write("in.bin", image)
            for options, flags in OPTION_PAIRS.items():
                with self.subTest(image=name, options=options):
                    hex_path = self.path("ours.hex")
                    run([CLI, *flags, "bin-to-quelm", source, hex_path])

                    run(["srec_cat", hex_path, "-intel", "-fill", "0xFF", "0",
                         str(IMAGE_SIZE), "-o", self.path("srec.bin"), "-binary"])
                    self.assertEqual(read(self.path("srec.bin")), padded, "srec_cat")

                    ours = IntelHex(hex_path)
                    ours.padding = 0xFF
                    self.assertEqual(ours.tobinstr(start=0, size=IMAGE_SIZE), padded, "intelhex")

                    # objcopy's binary runs from the lowest address written to the highest, so
                    # it is compared with that stretch of the image.
                    run(["objcopy", "-I", "ihex", "-O", "binary", "--gap-fill", "0xff",
                         hex_path, self.path("objcopy.bin")])
                    low, high = ours.minaddr(), ours.maxaddr()
                    expected = b"" if low is None else padded[low:high + 1]
                    self.assertEqual(read(self.path("objcopy.bin")), expected, "objcopy")

    def quelm_to_bin(self, hex_path):
        run([CLI, "quelm-to-bin", hex_path, self.path("back.bin")])
        return read(self.path("back.bin"))

    def expect_image(self, output, image):
        size = next(s for s in STANDARD_SIZES if len(image) < s or s == IMAGE_SIZE)
        self.assertEqual(len(output), size)
        self.assertEqual(output, image + b"\xff" * (size - len(image)))

    def test_we_read_srec_cat_intel_hex(self):
        for name, image in images().items():
            with self.subTest(image=name):
                source = self.write("in.bin", image)
                hex_path = self.path("srec.hex")
                # 16-byte records with type 04 addressing, as our reader expects.
                run(["srec_cat", source, "-binary", "-o", hex_path, "-intel",
                     "-Output_Block_Size", "16"])
                self.expect_image(self.quelm_to_bin(hex_path), image)

    def test_we_read_objcopy_intel_hex_of_one_block(self):
        # objcopy addresses data below 1 MiB with extended segment records (type 02), which the
        # reader stores as data like every other record type; so only one block agrees.
        for name, image in images().items():
            if len(image) > 0x10000:
                continue
            with self.subTest(image=name):
                source = self.write("in.bin", image)
                run(["objcopy", "-I", "binary", "-O", "ihex", source, self.path("objcopy.hex")])
                self.expect_image(self.quelm_to_bin(self.path("objcopy.hex")), image)

    def test_objcopy_above_one_block_uses_segment_records(self):
        image = images()["block and a byte"]
        run(["objcopy", "-I", "binary", "-O", "ihex", self.write("in.bin", image),
             self.path("objcopy.hex")])
        with open(self.path("objcopy.hex")) as f:
            self.assertIn(":020000021000EC", f.read().split())


FLASH = 0x08000000
# The firmware source and its linker script, shared with the engine's reader tests.
FIRMWARE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "firmware")


class ToolchainAgreement(unittest.TestCase):
    """One firmware image as gcc/ld's ELF, objcopy's Intel HEX and S-records and srec_cat's
    forms: to-bin gives objcopy's binary, every form the same Quelm hex, compare says same."""

    def setUp(self):
        for tool in ("gcc", "objcopy", "srec_cat"):
            if shutil.which(tool) is None:
                self.skipTest(tool + " is not installed")
        self.folder = tempfile.TemporaryDirectory(prefix="binquelm-toolchain-")
        self.dir = self.folder.name
        self.addCleanup(self.folder.cleanup)
        linked = subprocess.run(
            ["gcc", "-Os", "-nostdlib", "-static", "-no-pie", "-fno-pic",
             "-fno-asynchronous-unwind-tables", "-Wl,--build-id=none", "-T",
             os.path.join(FIRMWARE, "firmware.ld"), "-o", self.path("fw.elf"),
             os.path.join(FIRMWARE, "firmware.c")], capture_output=True)
        if linked.returncode != 0:
            self.skipTest("the host's gcc cannot link a freestanding ELF: " +
                          linked.stderr.decode(errors="replace"))

    def path(self, name):
        return os.path.join(self.dir, name)

    def forms(self):
        elf = self.path("fw.elf")
        made = {"fw.elf": None,
                "objcopy.hex": ["objcopy", "-O", "ihex", elf],
                "objcopy.srec": ["objcopy", "-O", "srec", elf]}
        ihex = self.path("objcopy.hex")
        for name, args in (("srec_cat.hex", ["-intel"]),
                           ("srec_cat16.hex", ["-intel", "-Output_Block_Size", "16"]),
                           ("srec_cat.s19", ["-motorola", "-address-length=2"]),
                           ("srec_cat.s28", ["-motorola", "-address-length=3"]),
                           ("srec_cat.s37", ["-motorola", "-address-length=4"])):
            made[name] = ["srec_cat", ihex, "-intel", "-o", None, *args]
        for name, command in made.items():
            if command is None:
                continue
            if command[0] == "objcopy":
                run([*command, self.path(name)])
            else:
                if name == "srec_cat.s19":
                    # 16-bit addresses cannot hold 0x08000000: srec_cat moves the image to 0.
                    command = ["srec_cat", ihex, "-intel", "-offset", "-0x08000000", "-o",
                               self.path(name), *command[5:]]
                else:
                    command[4] = self.path(name)
                run(command)
        return list(made)

    def test_every_form_gives_objcopys_binary_and_one_quelm_hex(self):
        forms = self.forms()
        run(["objcopy", "-O", "binary", "--gap-fill", "0xFF", self.path("fw.elf"),
             self.path("objcopy.bin")])
        binary = read(self.path("objcopy.bin"))
        size = next(s for s in STANDARD_SIZES if len(binary) < s or s == IMAGE_SIZE)
        expected = binary + b"\xff" * (size - len(binary))
        quelm = {}
        for name in forms:
            base = "0" if name == "srec_cat.s19" else hex(FLASH)
            with self.subTest(form=name):
                run([CLI, "to-bin", "--base", base, self.path(name), self.path("out.bin")])
                self.assertEqual(read(self.path("out.bin")), expected)
                run([CLI, "to-quelm", "--base", base, self.path(name), self.path("out.hex")])
                quelm[name] = read(self.path("out.hex"))
                self.assertEqual(quelm[name], quelm["fw.elf"])
        run([CLI, "bin-to-quelm", self.path("out.bin"), self.path("direct.hex")])
        self.assertEqual(quelm["fw.elf"], read(self.path("direct.hex")))

    def test_compare_of_each_pair_says_same(self):
        forms = [name for name in self.forms() if name != "srec_cat.s19"]
        for a in forms:
            for b in forms:
                if a >= b:
                    continue
                with self.subTest(a=a, b=b):
                    result = subprocess.run([CLI, "compare", "--base", hex(FLASH),
                                             self.path(a), self.path(b)],
                                            capture_output=True, text=True)
                    self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
                    self.assertIn("same: A and B program the same bytes", result.stdout)


if __name__ == "__main__":
    CLI = sys.argv.pop(1)
    unittest.main(verbosity=2)
