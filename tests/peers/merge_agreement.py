"""binquelm-cli merge and to-srec held against srec_cat and objcopy.

A flash of 128 KiB at 0x08000000 as a toolchain leaves it: a bootloader (Intel HEX written here),
an application (an ELF linked by ld, its .data loaded after its .text) and a configuration block
(a binary file placed with @ADDRESS). Each merge is made by binquelm-cli and by srec_cat from the
same inputs; binquelm's --to bin is compared with srec_cat's image, its --to quelm and --to srec
read back by srec_cat and objcopy first. Every checksum srec_cat can express is written by both
into the filled flash, and the images compared. S-records written by to-srec and merge --to srec
are read by binquelm-cli info and check, srec_info, srec_cat and objcopy: the same bytes as their
source.

The checksums and srec_cat's spelling of each are checksum_agreement's ROWS. The application is
linked by ld, as objcopy -I binary -O elf32-little makes an unlinked object (ET_REL), which
binquelm-cli refuses as holding nothing to load; srec_cat reads no ELF and is given objcopy's
Intel HEX of it.

Usage: merge_agreement.py BINQUELM_CLI
Prints what each case compared; on a disagreement, the commands that reproduce it, to run in the
folder it keeps. Exit status 0 when all agree, 1 on any disagreement, 77 when a peer is missing.
"""
import os
import random
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

from intelhex import IntelHex

from checksum_agreement import ROWS as CHECKSUM_ROWS, WORD_ROWS
from peer_agreement import FLASH, flash_image, read

SKIP = 77
PEERS = ("srec_cat", "srec_info", "objcopy", "ld")
END = FLASH + 0x20000  # the flash's end: 128 KiB
BOOT_SIZE = 0x3000
APP = FLASH + 0x4000
APP_TEXT = 0x15000
APP_DATA = 301  # an odd length: the application's image ends on an odd address
APP_END = APP + APP_TEXT + APP_DATA
CONFIG, CONFIG_SIZE = FLASH + 0x1F000, 0x400
APP_CRC = CONFIG + CONFIG_SIZE  # where the application's checksum goes, after the configuration
PATCH, PATCH_SIZE = APP + 0x100, 64  # a patch over the application, for the overlap policies
LOW = 0x00FF0000  # a file below 16 MiB, for S2 records
HIGH = 0x01000000  # how far up the application's Intel HEX copy for @-OFFSET lies


def hx(value):
    """An address as srec_cat and binquelm-cli both read it."""
    return "%s0x%08X" % ("-" if value < 0 else "", abs(value))


def span(first, end):
    """binquelm-cli's RANGE, END not included."""
    return "%s..%s" % (hx(first), hx(end))


# The inputs as binquelm-cli and as srec_cat take them.
OURS_IN = ["boot.hex", "app.elf", "config.bin@" + hx(CONFIG)]
THEIR_IN = ["boot.hex", "-intel", "app.hex", "-intel", "config.bin", "-binary", "-offset",
            hx(CONFIG)]
FLASH_FILL = ["--fill", "0xFF:" + span(FLASH, END)]


def group(*args):
    """srec_cat's parentheses. srec_cat reads a number followed by '(' as the start of an
    expression, so a filter ending in numbers is closed in a group before another begins."""
    return ["(", *args, ")"]


def filled(*inputs):
    return [*group(*inputs), "-fill", "0xFF", hx(FLASH), hx(END)]


def value_bytes(name):
    """The bytes a checksum of the catalogue writes: CRC-32/..., SUM-16/NEG, CRC(width=16,...)."""
    if name == "STM32":
        return 4
    width = re.search(r"width=(\d+)" if name.startswith("CRC(") else r"-(\d+)", name)
    return int(width.group(1)) // 8


def checksum_row(name):
    return next(row for row in CHECKSUM_ROWS if row[0] == name)


class Disagreement(Exception):
    pass


class Case:
    """One comparison in its own folder: the commands it ran, for a reproduction, and what it
    compared, each under the output it was about."""

    def __init__(self, cli, folder):
        self.cli, self.folder = cli, folder
        self.log = []
        self.compared = {}
        self.subject = ""

    def about(self, subject):
        self.subject = subject
        self.compared.setdefault(subject, [])

    def compared_text(self):
        return "; ".join((subject + ": " if subject else "") + ", ".join(what)
                         for subject, what in self.compared.items())

    def run(self, *args, fails=False):
        """Runs a command in the folder; one that fails (or succeeds, with fails) is a
        disagreement. Its standard output, as text."""
        args = [self.cli if a == "binquelm-cli" else str(a) for a in args]
        self.log.append(shlex.join(["binquelm-cli" if a == self.cli else a for a in args]))
        result = subprocess.run(args, cwd=self.folder, capture_output=True)
        self.stderr = result.stderr.decode(errors="replace").strip()
        if (result.returncode != 0) != fails:
            raise Disagreement("%s exits %d%s" % (os.path.basename(args[0]), result.returncode,
                                                  ": " + self.stderr if self.stderr else ""))
        return result.stdout.decode(errors="replace")

    def path(self, name):
        return os.path.join(self.folder, name)

    def note(self, what):
        self.compared.setdefault(self.subject, []).append(what)

    def same(self, what, ours, theirs, base):
        """ours and theirs, byte strings from address base, must be equal."""
        if ours != theirs:
            if len(ours) != len(theirs):
                raise Disagreement("%s: %d bytes from %s, expected %d" %
                                   (what, len(ours), hx(base), len(theirs)))
            at = next(i for i in range(len(ours)) if ours[i] != theirs[i])
            raise Disagreement("%s: first different byte at %s: %02X, expected %02X" %
                               (what, hx(base + at), ours[at], theirs[at]))
        self.note(what)

    def equal(self, what, ours, theirs):
        if ours != theirs:
            raise Disagreement("%s: %s, expected %s" % (what, ours, theirs))
        self.note(what)

    # What the peers read.

    def srec_cat_image(self, source, low, high, name):
        """source (srec_cat's words for a file or an expression) as srec_cat reads it, from low
        to high, 0xFF where nothing is stored. (srec_cat's binary starts at address 0.)"""
        self.run("srec_cat", *group(*source), "-fill", "0xFF", hx(low), hx(high), "-crop",
                 hx(low), hx(high), "-offset", hx(-low), "-o", name, "-binary")
        return read(self.path(name))

    def srec_info_ranges(self, *source):
        """The stored ranges as srec_info lists them, (first, last) pairs."""
        text = self.run("srec_info", *source)
        return [(int(a, 16), int(b, 16))
                for a, b in re.findall(r"([0-9A-F]+) - ([0-9A-F]+)", text)]

    def read_back(self, path, kind, expected, low, shift=0):
        """path, Intel HEX or S-records with addresses shift below the real ones, read by
        srec_cat and objcopy, against expected: the image from low."""
        flag = "-intel" if kind == "ihex" else "-motorola"
        source = [path, flag, "-offset", hx(shift)] if shift else [path, flag]
        image = self.srec_cat_image(source, low, low + len(expected), path + ".srec_cat.bin")
        self.same("srec_cat's reading", image, expected, low)
        # objcopy's binary runs from the lowest address stored to the highest.
        self.run("objcopy", "-I", kind, "-O", "binary", "--gap-fill", "0xff", path,
                 path + ".objcopy.bin")
        first = self.srec_info_ranges(path, flag)[0][0] + shift
        image = read(self.path(path + ".objcopy.bin"))
        self.same("objcopy's reading", image, expected[first - low:first - low + len(image)],
                  first)


def reference(case, expression, name="ref.srec"):
    """srec_cat's merge, as S-records: its stored ranges, and its image over the flash."""
    case.run("srec_cat", *expression, "-o", name)
    return case.srec_info_ranges(name), case.srec_cat_image([name], FLASH, END, name + ".bin")


def check_srecords(case, path, ranges, image, low, record_type=None, start=None):
    """An S-record file of binquelm's read by info and check, srec_info, srec_cat and objcopy:
    the stored ranges, the bytes of image (from low), the record type and start address."""
    info = case.run("binquelm-cli", "info", "--as", "srec", path)
    if "fault" in info:
        raise Disagreement("info finds a fault:\n" + info)
    case.equal("info's ranges", [(int(a, 16), int(b, 16)) for a, b in re.findall(
        r"^  0x([0-9A-F]+) to 0x([0-9A-F]+)  \d+ bytes$", info, re.M)], ranges)
    case.equal("info's data bytes", int(re.search(r"^data bytes: (\d+)$", info, re.M).group(1)),
               sum(last - first + 1 for first, last in ranges))
    case.run("binquelm-cli", "check", "--as", "srec", path)
    case.note("check")
    case.equal("srec_info's ranges", case.srec_info_ranges(path), ranges)
    if start is not None:
        found = re.search(r"Execution Start Address: ([0-9A-F]+)", case.run("srec_info", path))
        case.equal("start address", found and int(found.group(1), 16), start)
    if record_type is not None:
        with open(case.path(path)) as f:
            types = sorted({line[:2] for line in f if line[:2] in ("S1", "S2", "S3")})
        case.equal("data records", types, [record_type])
    case.read_back(path, "srec", image, low)


def merge(case, form, inputs, output, options):
    """binquelm-cli merge, its options after the inputs (see help_example)."""
    case.run("binquelm-cli", "merge", "--base", hx(FLASH), "--to", form, *inputs, output,
             *options)


def merge_forms(case, inputs, options, expression):
    """binquelm-cli merge as bin, quelm and srec against srec_cat's merge."""
    ranges, image = reference(case, expression)
    stored = image[:ranges[-1][1] + 1 - FLASH]  # binquelm's images end at the data's end
    case.about("--to bin")
    merge(case, "bin", inputs, "ours.bin", options)
    case.same("the image", read(case.path("ours.bin")), stored, FLASH)
    case.about("--to quelm")
    merge(case, "quelm", inputs, "ours.hex", options)
    case.read_back("ours.hex", "ihex", stored, FLASH, shift=FLASH)  # offsets from --base
    case.about("--to srec")
    merge(case, "srec", inputs, "ours.srec", options)
    check_srecords(case, "ours.srec", ranges, stored, FLASH)


# Each merge: binquelm-cli's inputs and options, and srec_cat's expression for the same.
MERGES = [
    ("three inputs", OURS_IN, [], THEIR_IN),
    ("filled flash", OURS_IN, FLASH_FILL, filled(*THEIR_IN)),
    # 0x00, unlike 0xFF, tells the fill from a gap.
    ("fill 0x00 over the data's span", OURS_IN, ["--fill", "0x00"],
     [*group(*THEIR_IN), "-fill", "0x00", "-over", *group(*THEIR_IN)]),
    ("the application as Intel HEX 16 MiB up, moved by @-OFFSET; --crop, --exclude",
     ["boot.hex", "app-high.hex@-" + hx(HIGH), "config.bin@" + hx(CONFIG)],
     ["--crop", span(FLASH + 0x1000, CONFIG + 0x200), "--exclude", hx(APP + 0x2000) + "+0x1000"],
     [*group("boot.hex", "-intel", "app-high.hex", "-intel", "-offset", hx(-HIGH), "config.bin",
             "-binary", "-offset", hx(CONFIG)),
      "-crop", hx(FLASH + 0x1000), hx(CONFIG + 0x200), "-exclude", hx(APP + 0x2000),
      hx(APP + 0x3000)]),
    # srec_cat keeps the later of two values with -multiple.
    ("a patch over the application, --overlap later", [*OURS_IN, "patch.hex"],
     ["--overlap", "later", *FLASH_FILL], ["-multiple", *filled(*THEIR_IN, "patch.hex", "-intel")]),
    ("a patch over the application, --overlap earlier", [*OURS_IN, "patch.hex"],
     ["--overlap", "earlier", *FLASH_FILL],
     filled(*THEIR_IN, *group("patch.hex", "-intel", "-exclude", "-within", *group(*THEIR_IN)))),
]


def checksum_expression(row, first, end, at, big_endian, inputs=THEIR_IN):
    """srec_cat's flash filled with 0xFF and the checksum of [first, end) at at: the image but
    for the value's bytes, and the value of the range cut from the same merge."""
    name, srec_filter, modifiers, before = row
    size = value_bytes(name)
    return [*group(*filled(*inputs), "-exclude", hx(at), hx(at + size)),
            *group(*group(*inputs), "-crop", hx(first), hx(end), "-fill", "0xFF", hx(first),
                   hx(end), *before, srec_filter + ("-b-e" if big_endian else "-l-e"), hx(at),
                   *modifiers, "-crop", hx(at), hx(at + size))]


def checksum_case(case, row, first, end, at, order):
    """merge --fill --crc of a range against srec_cat's image with the same value."""
    _, image = reference(case, checksum_expression(row, first, end, at, order == "be"))
    suffix = "" if order == "default" else ":" + order
    merge(case, "bin", OURS_IN, "ours.bin",
          [*FLASH_FILL, "--crc", "%s:%s@%s%s" % (row[0], span(first, end), hx(at), suffix)])
    case.same("the image", read(case.path("ours.bin")), image, FLASH)


def chained_checksums(case):
    """The application's CRC-32 after the configuration, then the STM32 CRC of the whole flash
    over it, as a bootloader checks them."""
    case.run("srec_cat", *checksum_expression(checksum_row("CRC-32/ISO-HDLC"), APP, APP_END,
                                              APP_CRC, False), "-o", "app-crc.srec")
    _, image = reference(case, checksum_expression(checksum_row("STM32"), FLASH, END - 4,
                                                   END - 4, False, inputs=["app-crc.srec"]))
    merge(case, "bin", OURS_IN, "ours.bin",
          [*FLASH_FILL, "--crc", "CRC-32:%s@%s" % (span(APP, APP_END), hx(APP_CRC)),
           "--crc", "STM32:%s@%s" % (span(FLASH, END - 4), hx(END - 4))])
    case.same("the image", read(case.path("ours.bin")), image, FLASH)


def overlap_refused(case):
    """Two inputs storing one address, no policy named: both refuse."""
    case.run("srec_cat", *THEIR_IN, "patch.hex", "-intel", "-o", "refused.srec", fails=True)
    case.note("srec_cat refuses")
    case.run("binquelm-cli", "merge", "--base", hx(FLASH), *OURS_IN, "patch.hex", "refused.hex",
             fails=True)
    if "both store" not in case.stderr or os.path.exists(case.path("refused.hex")):
        raise Disagreement("merge's refusal: " + case.stderr)
    case.note("binquelm-cli refuses, writing nothing")


# to-srec of each input: its words, srec_cat's words for the source, the source's window, the
# record type expected (the smallest that holds the addresses) and the start address.
TO_SREC = [
    ("the ELF", ["--base", hx(FLASH), "app.elf"], ["app.hex", "-intel"], APP, APP_END, "S3", APP),
    ("Intel HEX, 250-byte records", ["--base", hx(FLASH), "--record-size", "250", "boot.hex"],
     ["boot.hex", "-intel"], FLASH, FLASH + BOOT_SIZE, "S3", None),
    ("Intel HEX below 16 MiB, 251-byte records",
     ["--base", hx(LOW), "--record-size", "251", "low.hex"], ["low.hex", "-intel"], LOW,
     LOW + 0x8000, "S2", None),
    ("a binary file, 252-byte records", ["--record-size", "252", "config.bin"],
     ["config.bin", "-binary"], 0, CONFIG_SIZE, "S1", None),
]


def to_srec_case(case, words, source, low, high, record_type, start):
    ranges = case.srec_info_ranges(*source)
    image = case.srec_cat_image(source, low, high, "source.bin")
    case.run("binquelm-cli", "to-srec", *words, "ours.srec")
    check_srecords(case, "ours.srec", ranges, image, low, record_type, start)


def merge_to_srec_case(case):
    """merge --to srec with its record options: the filled flash with a CRC."""
    ranges, image = reference(case, checksum_expression(checksum_row("STM32"), FLASH, END - 4,
                                                        END - 4, False))
    merge(case, "srec", OURS_IN, "ours.srec",
          [*FLASH_FILL, "--crc", "STM32:%s@%s" % (span(FLASH, END - 4), hx(END - 4)),
           "--srec-type", "3", "--record-size", "33", "--start", hx(APP + 1)])
    check_srecords(case, "ours.srec", ranges, image, FLASH, "S3", APP + 1)


def intel_hex_from_0(case):
    """The application as objcopy's Intel HEX from address 0, moved by @+OFFSET.

    app0.hex opens with 16-byte records from 0, as Quelm hex does, and only its type 02 record
    past 64 KiB shows it is Intel HEX with addresses of its own, not offsets from --base: merge
    must tell so from the whole file, as info and to-bin do."""
    _, image = reference(case, filled("boot.hex", "-intel", "app0.hex", "-intel", "-offset",
                                      hx(APP), "config.bin", "-binary", "-offset", hx(CONFIG)))
    merge(case, "bin", ["boot.hex", "app0.hex@+" + hx(APP), "config.bin@" + hx(CONFIG)],
          "ours.bin", FLASH_FILL)
    case.same("the image", read(case.path("ours.bin")), image, FLASH)


def help_example(case):
    """The example of merge --help as it is written, options before the inputs: --crc (as
    --crop, --exclude and --kind) takes one word each time it is given, not every word after it."""
    _, image = reference(case, checksum_expression(checksum_row("STM32"), FLASH, END - 4,
                                                   END - 4, False))
    case.run("binquelm-cli", "merge", "--base", hx(FLASH), *FLASH_FILL, "--crc",
             "STM32:%s@%s" % (span(FLASH, END - 4), hx(END - 4)), *OURS_IN, "fw.hex")
    case.about("--to quelm")
    case.read_back("fw.hex", "ihex", image, FLASH, shift=FLASH)


def write_inputs(folder):
    """The inputs, the same on every run; False when ld cannot link the application."""
    rng = random.Random(20261217)
    hexes = {"boot.hex": (FLASH, flash_image(rng, BOOT_SIZE)),
             "patch.hex": (PATCH, rng.randbytes(PATCH_SIZE)),
             "low.hex": (LOW, flash_image(rng, 0x8000))}
    for name, (address, data) in hexes.items():
        image = IntelHex()
        image.frombytes(data, offset=address)
        image.write_hex_file(os.path.join(folder, name))
    raw = {"app.raw": flash_image(rng, APP_TEXT), "init.raw": rng.randbytes(APP_DATA),
           "config.bin": flash_image(rng, CONFIG_SIZE)}
    for name, data in raw.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
    # .text in flash; .data in RAM, loaded after .text; .bss taking no bytes of the file.
    with open(os.path.join(folder, "app.ld"), "w") as f:
        f.write("SECTIONS {\n"
                "  .text %s : { *app.raw(.data) }\n"
                "  .data 0x20000000 : AT(%s) { *init.raw(.data) }\n"
                "  .bss (NOLOAD) : { . += 0x100; }\n"
                "}\n" % (hx(APP), hx(APP + APP_TEXT)))
    for args in (["ld", "--oformat", "elf32-little", "-e", hx(APP), "-T", "app.ld", "-b",
                  "binary", "app.raw", "init.raw", "-o", "app.elf"],
                 ["objcopy", "-O", "ihex", "app.elf", "app.hex"],
                 ["objcopy", "-O", "ihex", "--change-addresses", hx(-APP), "app.elf",
                  "app0.hex"],
                 ["objcopy", "-O", "ihex", "--change-addresses", hx(HIGH), "app.elf",
                  "app-high.hex"]):
        result = subprocess.run(args, cwd=folder, capture_output=True, text=True)
        if result.returncode != 0:
            print("merge_agreement: skipped: %s fails: %s" %
                  (shlex.join(args), result.stderr.strip()))
            return False
    return True


def cases():
    """(name, function of a Case) for each comparison."""
    found = [("merge, " + name, lambda c, a=(inputs, options, theirs): merge_forms(c, *a))
             for name, inputs, options, theirs in MERGES]
    found.append(("merge, an overlap with no policy", overlap_refused))
    found.append(("merge, Intel HEX from 0 moved by @+OFFSET", intel_hex_from_0))
    # Each checksum over the flash (to its last word, the default and big-endian order) and over
    # the application's odd-length image (its value after the configuration, :le).
    for row in CHECKSUM_ROWS:
        size = value_bytes(row[0])
        for range_name, first, end, at, orders in (
                ("flash", FLASH, END - size, END - size, ("default", "be")),
                ("application", APP, APP_END, APP_CRC, ("le",))):
            if row[0] in WORD_ROWS and (end - first) % 4:
                continue
            for order in orders:
                found.append(("--crc %s over the %s (%s)" % (row[0], range_name, order),
                              lambda c, a=(row, first, end, at, order): checksum_case(c, *a)))
    found.append(("--crc CRC-32 of the application, then STM32 of the flash over it",
                  chained_checksums))
    for name, *args in TO_SREC:
        found.append(("to-srec, " + name, lambda c, a=args: to_srec_case(c, *a)))
    found.append(("merge --to srec --srec-type 3 --record-size 33 --start", merge_to_srec_case))
    found.append(("merge --help's example, options before the inputs", help_example))
    return found


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    for tool in PEERS:
        if shutil.which(tool) is None:
            print("merge_agreement: skipped: %s is not installed (Debian packages srecord and "
                  "binutils)" % tool)
            return SKIP
    cli = os.path.abspath(sys.argv[1])
    folder = tempfile.mkdtemp(prefix="binquelm-merge-agreement-")
    inputs = os.path.join(folder, "inputs")
    os.mkdir(inputs)
    if not write_inputs(inputs):
        shutil.rmtree(folder)
        return SKIP
    all_cases = cases()
    failed = []
    for number, (name, check) in enumerate(all_cases):
        case_folder = os.path.join(folder, "case-%02d" % number)
        shutil.copytree(inputs, case_folder)
        case = Case(cli, case_folder)
        try:
            check(case)
        except Disagreement as disagreement:
            failed.append(name)
            print("DISAGREE: %s: %s" % (name, disagreement))
            if case.compared:
                print("  agreed before it: " + case.compared_text())
            print("  reproduce with:\n    cd %s\n    %s" % (case_folder, "\n    ".join(case.log)))
            continue
        print("agree: %s: %s" % (name, case.compared_text()))
        shutil.rmtree(case_folder)
    if failed:
        print("merge_agreement: %d of %d disagree; the files are kept in %s" %
              (len(failed), len(all_cases), folder))
        return 1
    shutil.rmtree(folder)
    print("merge_agreement: all %d agree" % len(all_cases))
    return 0


if __name__ == "__main__":
    sys.exit(main())
