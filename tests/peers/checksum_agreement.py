"""Agreement of the checksum catalogue with srec_cat.

A few KiB of varied bytes in three pieces with gaps between them, as an Intel HEX file; srec_cat
fills a range of it with 0xFF and writes a CRC or sum of the range just after it, little- and
big-endian; checksum_tool (tests/checksum_tool.cpp) computes the same over the filled range as
srec_cat wrote it out. Every algorithm of the catalogue that srec_cat can express is compared,
and some custom CRCs besides.

Usage: checksum_agreement.py CHECKSUM_TOOL
Exits with 77 (skipped) when srec_cat is not installed.
"""
import os
import random
import shutil
import subprocess
import sys
import tempfile
import unittest

TOOL = None
SKIPPED = 77
BASE = 0x08000000
# (offset from BASE, length) of each piece; the rest of a range is filled with 0xFF.
PIECES = [(0x0000, 0x600), (0x0800, 0xA34), (0x1800, 0x203)]
# (name, first offset, end offset): whole words from BASE, and an odd length from an odd start.
RANGES = [("whole words", 0x0000, 0x1A04), ("odd", 0x0001, 0x1A02)]

# (our name, srec_cat's filter, its modifiers, filters run first). srec_cat cannot express:
# CRC-32/ISCSI (its 32-bit CRC has a fixed polynomial), CRC-16/MODBUS (its seeds in the
# reflected order are 0 and the augmented 0xFFFF and 0x84CF, none of which is MODBUS's direct
# 0xFFFF), CRC-8/SMBUS (it has no 8-bit CRC).
ROWS = [
    ("CRC-32/ISO-HDLC", "-crc32", [], []),
    # srec_cat's default 16-bit CRC: seed 0xFFFF, augmented by 16 zero bits.
    ("CRC-16/SPI-FUJITSU", "-crc16", [], []),
    ("CRC-16/XMODEM", "-crc16", ["-xmodem"], []),
    # The augmented seed 0x84CF is the direct seed 0xFFFF.
    ("CRC-16/IBM-3740", "-crc16", ["-broken"], []),
    ("CRC-16/KERMIT", "-crc16", ["-least-to-most", "-xmodem"], []),
    ("CRC-16/ARC", "-crc16", ["-poly", "ibm", "-least-to-most", "-xmodem"], []),
    ("STM32", "-stm32", [], []),
    # The STM32 unit over words with their bytes swapped is CRC-32/MPEG-2 over the bytes.
    ("CRC-32/MPEG-2", "-stm32", [], ["-byte-swap", "4"]),
    ("SUM-8", "-checksum-positive", ["1", "1"], []),
    ("SUM-16", "-checksum-positive", ["2", "1"], []),
    ("SUM-32", "-checksum-positive", ["4", "1"], []),
    ("SUM-8/NEG", "-checksum-negative", ["1", "1"], []),
    ("SUM-16/NEG", "-checksum-negative", ["2", "1"], []),
    ("SUM-32/NEG", "-checksum-negative", ["4", "1"], []),
    ("SUM-8/NOT", "-checksum-bitnot", ["1", "1"], []),
    ("SUM-16/NOT", "-checksum-bitnot", ["2", "1"], []),
    ("SUM-32/NOT", "-checksum-bitnot", ["4", "1"], []),
    # Custom CRCs: srec_cat's other polynomials (CRC-16/UMTS, CRC-16/T10-DIF, CRC-16/DECT-X by
    # number, as it knows no name for it, and CRC-16/DNP's register), and its 32-bit CRC with
    # seed 0.
    ("CRC(width=16,poly=0x8005)", "-crc16", ["-poly", "ibm", "-xmodem"], []),
    ("CRC(width=16,poly=0x8BB7)", "-crc16", ["-poly", "t10-dif", "-xmodem"], []),
    ("CRC(width=16,poly=0x0589)", "-crc16", ["0x0589", "-xmodem"], []),
    ("CRC(width=16,poly=0x3D65,refin=true,refout=true)", "-crc16",
     ["-poly", "dnp", "-least-to-most", "-xmodem"], []),
    ("CRC(width=32,poly=0x04C11DB7,refin=true,refout=true,xorout=0xFFFFFFFF)", "-crc32",
     ["-xmodem"], []),
]
WORD_ROWS = {"STM32", "CRC-32/MPEG-2"}  # over whole 32-bit words only


def pieces():
    """Varied bytes with runs of 0x00 and 0xFF, the same on every run."""
    rng = random.Random(20260101)
    result = []
    for offset, length in PIECES:
        data = bytearray(rng.randbytes(length))
        data[100:164] = b"\xff" * 64
        data[300:333] = b"\x00" * 33
        result.append((offset, bytes(data)))
    return result


def run(args):
    result = subprocess.run(args, capture_output=True)
    if result.returncode != 0:
        raise AssertionError(" ".join(args) + " failed:\n" + result.stderr.decode(errors="replace"))
    return result.stdout


def tool(name, path):
    """checksum_tool's lines as a dictionary: name, value, little-endian, big-endian."""
    lines = run([TOOL, name, path]).decode().splitlines()
    return dict(line.split(" ", 1) for line in lines)


class ChecksumAgreement(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory(prefix="binquelm-checksums-")
        cls.dir = cls.folder.name
        args = ["srec_cat"]
        for number, (offset, data) in enumerate(pieces()):
            path = os.path.join(cls.dir, "piece%d.bin" % number)
            with open(path, "wb") as f:
                f.write(data)
            args += [path, "-binary", "-offset", hex(BASE + offset)]
        cls.image = os.path.join(cls.dir, "image.hex")
        run(args + ["-o", cls.image, "-intel"])

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def filled(self, start, end):
        """The range filled with 0xFF, as srec_cat's options and as a binary file."""
        options = [self.image, "-intel", "-crop", hex(start), hex(end),
                   "-fill", "0xFF", hex(start), hex(end)]
        path = os.path.join(self.dir, "range-%x-%x.bin" % (start, end))
        if not os.path.exists(path):
            run(["srec_cat", *options, "-offset", hex(-start), "-o", path, "-binary"])
        return options, path

    def test_the_filled_range_is_the_pieces_with_0xff_between(self):
        image = bytearray(b"\xff" * 0x2000)
        for offset, data in pieces():
            image[offset:offset + len(data)] = data
        for name, first, end in RANGES:
            with self.subTest(range=name):
                _, path = self.filled(BASE + first, BASE + end)
                with open(path, "rb") as f:
                    self.assertEqual(f.read(), bytes(image[first:end]))

    def test_every_expressible_algorithm_agrees(self):
        for range_name, first, end in RANGES:
            start, stop = BASE + first, BASE + end
            options, path = self.filled(start, stop)
            for name, srec_filter, modifiers, before in ROWS:
                if name in WORD_ROWS and (stop - start) % 4 != 0:
                    continue
                ours = tool(name, path)
                size = len(ours["little-endian"]) // 2
                for order, suffix in (("little-endian", "-l-e"), ("big-endian", "-b-e")):
                    with self.subTest(algorithm=name, range=range_name, order=order):
                        written = run(["srec_cat", *options, *before, srec_filter + suffix,
                                       hex(stop), *modifiers, "-crop", hex(stop),
                                       hex(stop + size), "-offset", hex(-stop), "-o", "-",
                                       "-binary"])
                        self.assertEqual(written.hex().upper(), ours[order], ours["value"])


if __name__ == "__main__":
    if shutil.which("srec_cat") is None:
        print("skipped: srec_cat is not installed (Debian package srecord)")
        sys.exit(SKIPPED)
    TOOL = sys.argv.pop(1)
    result = unittest.main(verbosity=2, exit=False).result
    sys.exit(0 if result.wasSuccessful() else 1)
