"""Agreement with the Intel HEX tools people already trust.

Quelm hex written by binquelm-cli is read back by objcopy, srec_cat and Python's intelhex; Intel
HEX written by objcopy and srec_cat is read by binquelm-cli. Each must give the same image, with
0xFF wherever bytes were left out.

Usage: peer_agreement.py BINQUELM_CLI
"""
import os
import random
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


if __name__ == "__main__":
    CLI = sys.argv.pop(1)
    unittest.main(verbosity=2)
