"""Generated Intel HEX and S-record files, read by binquelm-cli beside srec_cat and srec_info.

Each file is a few blocks of random bytes at random addresses in a random 2 MiB window, written by
this script (never by a peer, so that each reader reads it on its own) in one of the modes of
MODES: the records' order, and Intel HEX's address records (04, 02 or both) or the S-records'
address widths. For every file, to-bin and to-quelm give srec_cat's image, info gives
srec_info's data ranges and the number of bytes stored, and compare finds srec_cat's image the same.

Usage: generated_agreement.py BINQUELM_CLI [--seed N] [--count N] [--case I] [--jobs N]
GENERATED_AGREEMENT_SEED and GENERATED_AGREEMENT_COUNT set the defaults (a lean 60 files;
1001 for the full run). File I is the same for a seed whatever the count, so --case I remakes it.
Exit status 0 when all agree, 1 on any disagreement (the file is kept and named), 77 when
srec_cat or srec_info is missing.
"""
import argparse
import concurrent.futures
import itertools
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
from dataclasses import dataclass

from peer_agreement import IMAGE_SIZE, read, run

SKIP = 77
DEFAULT_SEED = 20261216
DEFAULT_COUNT = 60
WINDOW = IMAGE_SIZE  # the data of one file lie in WINDOW bytes from a 64 KiB boundary
BLOCK = 0x10000
SEGMENT_REACH = 0xFFFF * 16 + BLOCK  # the first address a type 02 record cannot reach
MARKS = (1 << 16, 1 << 24, SEGMENT_REACH)  # where S-records widen, where 02 stops reaching
LONGEST_RECORD = 255  # data bytes of an Intel HEX record; the whole count of an S-record

# Orders of the data records; the address records follow from the order.
ORDERS = {
    "ascending": lambda rng, blocks: [r for block in blocks for r in block],
    "descending": lambda rng, blocks: [r for block in blocks for r in block][::-1],
    "blocks shuffled": lambda rng, blocks: [r for block in rng.sample(blocks, len(blocks))
                                            for r in block],
    "shuffled": lambda rng, blocks: rng.sample([r for block in blocks for r in block],
                                               sum(map(len, blocks))),
}
# Intel HEX: the extended address record types that may place a data record.
ADDRESSING = {"04": ("04",), "02": ("02",), "02 and 04": ("02", "04")}
# S-records: the address width of each data record, from its end and the file's highest end.
WIDTHS = {
    "smallest each": lambda end, highest: smallest_width(end),
    "smallest for the file": lambda end, highest: smallest_width(highest),
    "S3": lambda end, highest: 3,
}
# Every order with every addressing and every width, Intel HEX and S-records in turn.
MODES = [mode for pair in zip(itertools.product(["ihex"], ORDERS, ADDRESSING),
                              itertools.product(["srec"], ORDERS, WIDTHS)) for mode in pair]


def smallest_width(end):
    """The S-record type (1, 2, 3) whose address reaches the byte before end."""
    return 1 if end <= 1 << 16 else 2 if end <= 1 << 24 else 3


@dataclass
class Case:
    index: int
    kind: str  # "ihex" or "srec"
    mode: str
    base: int  # the window's start: --base, and srec_cat's -offset
    blocks: dict  # address -> bytes, none overlapping
    text: str

    @property
    def name(self):
        return "file-%04d.%s" % (self.index, "hex" if self.kind == "ihex" else "srec")

    @property
    def stored(self):
        return sum(map(len, self.blocks.values()))

    @property
    def end(self):
        return max(a + len(d) for a, d in self.blocks.items())

    def image(self):
        """The window up to the data's end as a flash holds it: 0xFF where nothing is stored."""
        image = bytearray(b"\xff" * (self.end - self.base))
        for address, data in self.blocks.items():
            image[address - self.base:address - self.base + len(data)] = data
        return bytes(image)

    def ranges(self):
        """The stored addresses as (first, last) pairs, adjacent blocks joined."""
        joined = []
        for address, data in sorted(self.blocks.items()):
            if joined and joined[-1][1] + 1 == address:
                joined[-1] = (joined[-1][0], address + len(data) - 1)
            else:
                joined.append((address, address + len(data) - 1))
        return joined


def data_blocks(rng, low, high):
    """One to eight blocks of 1 byte to a few KiB of random bytes, none overlapping, in
    [low, high); some at its ends, some across a 64 KiB boundary or one of MARKS."""
    blocks = {}
    for _ in range(rng.randint(1, 8)):
        size = min(high - low, round(2 ** rng.uniform(0, 12.5)))
        mark = rng.choice((rng.randrange(low, high) & ~(BLOCK - 1), *MARKS))
        start = rng.choice((rng.randrange(low, high - size + 1), high - size,
                            mark - rng.randrange(size)))
        start = max(low, min(start, high - size))
        if all(start + size <= a or a + len(d) <= start for a, d in blocks.items()):
            blocks[start] = rng.randbytes(size)
    return blocks


def cut(rng, blocks, longest, at_block_ends):
    """Each block cut in records of 1 to longest bytes (many of longest), as lists of (address, data) in address
    order, one list a block; at_block_ends: no record crosses a 64 KiB boundary."""
    records = []
    for address, data in sorted(blocks.items()):
        pieces, at = [], 0
        while at < len(data):
            length = min(rng.choice((rng.randint(1, longest), longest)), len(data) - at)
            if at_block_ends:
                length = min(length, BLOCK - (address + at) % BLOCK)
            pieces.append((address + at, data[at:at + length]))
            at += length
        records.append(pieces)
    return records


def longest_record(rng):
    """A file's longest record: often as long as the format allows."""
    return rng.choice((rng.randint(1, LONGEST_RECORD), LONGEST_RECORD))


def intel_line(record_type, offset, data):
    body = bytes((len(data), offset >> 8, offset & 0xFF, record_type)) + data
    return ":%s%02X" % (body.hex().upper(), -sum(body) & 0xFF)


def intel_hex(rng, blocks, order, addressing, newline):
    kinds = ADDRESSING[addressing]
    records = ORDERS[order](rng, cut(rng, blocks, longest_record(rng), "04" in kinds))
    lines = []
    kind, base = None, 0  # before any address record, offsets are those of segment 0
    for address, data in records:
        end = address + len(data)
        allowed = [k for k in kinds if k == "04" or end <= SEGMENT_REACH]
        fits = base <= address and end <= base + BLOCK and kind in (None, *allowed)
        if not fits or rng.random() < 0.1:
            kind = rng.choice(allowed)
            if kind == "04":
                base = address & ~(BLOCK - 1)
                lines.append(intel_line(4, 0, (base >> 16).to_bytes(2, "big")))
            else:  # any segment that holds the whole record
                segment = rng.randint(max(0, -((BLOCK - end) // 16)), min(address >> 4, 0xFFFF))
                base = segment * 16
                lines.append(intel_line(2, 0, segment.to_bytes(2, "big")))
        lines.append(intel_line(0, address - base, data))
    start = rng.choice((None, 3, 5))
    if start is not None:
        lines.append(intel_line(start, 0, rng.randbytes(4)))
    lines.append(intel_line(1, 0, b""))
    return newline.join(lines) + newline


def srecord_line(record_type, address, data):
    width = {0: 2, 1: 2, 2: 3, 3: 4, 5: 2, 6: 3, 7: 4, 8: 3, 9: 2}[record_type]
    body = bytes((width + len(data) + 1,)) + address.to_bytes(width, "big") + data
    return "S%d%s%02X" % (record_type, body.hex().upper(), 0xFF - sum(body) & 0xFF)


def srecords(rng, blocks, order, width, newline):
    highest = max(a + len(d) for a, d in blocks.items())
    records = ORDERS[order](rng, cut(rng, blocks, longest_record(rng), False))
    lines, widest = [], 1
    if rng.random() < 0.5:
        lines.append(srecord_line(0, 0, b"generated %d" % rng.randrange(1000)))
    for address, data in records:
        record_type = WIDTHS[width](address + len(data), highest)
        # The count byte holds the address, the data and the checksum: the rest goes on.
        room = LONGEST_RECORD - 1 - (record_type + 1)
        while data:
            lines.append(srecord_line(record_type, address, data[:room]))
            address, data = address + room, data[room:]
        widest = max(widest, record_type)
    data_records = sum(line[1] in "123" for line in lines)
    if rng.random() < 0.5:
        lines.append(srecord_line(5 if data_records <= 0xFFFF else 6, data_records, b""))
    # The termination record, of the widest data type, with a start address or 0: every file
    # ends with one, as a file without is refused as cut short.
    start = min(blocks) if rng.random() < 0.5 else 0
    lines.append(srecord_line(10 - widest, start, b""))
    return newline.join(lines) + newline


def data_region(rng, kind, addressing):
    """The window's start (a 64 KiB boundary) and the stretch of it [low, high) that holds data."""
    if kind == "ihex" and addressing != "04":  # below 1 MiB, where type 02 records reach
        base = rng.randrange(0, 0x100000 // BLOCK + 1) * BLOCK
    elif addressing == "smallest each":  # across 64 KiB or 16 MiB, where S-records widen
        base, span = rng.choice(((0, 2 * BLOCK), ((1 << 24) - rng.randint(1, 31) * BLOCK, WINDOW)))
        return base, base, base + span
    else:  # at every scale, at 0, below 16 MiB and at the top
        scale = rng.choice((0x100000, 0x1000000, 0x10000000))
        base = rng.choice((0, rng.randrange(0, scale // BLOCK + 1) * BLOCK,
                           (1 << 24) - rng.randint(1, WINDOW // BLOCK) * BLOCK,
                           (1 << 28) - rng.randint(0, WINDOW // BLOCK) * BLOCK))
    end = min(base + WINDOW, SEGMENT_REACH) if addressing == "02" else base + WINDOW
    span = min(end - base, rng.choice((0x2000, 0x20000, WINDOW)))  # compact or spread
    low = base if rng.random() < 0.5 else base + rng.randrange(end - base - span + 1)
    return base, low, low + span


def make_case(seed, index):
    """File index of the seed's series: the same whatever the count."""
    rng = random.Random("%d/%d" % (seed, index))
    kind, order, addressing = MODES[index % len(MODES)]
    base, low, high = data_region(rng, kind, addressing)
    blocks = data_blocks(rng, low, high)
    newline = rng.choice(("\n", "\r\n"))
    if kind == "ihex":
        text = intel_hex(rng, blocks, order, addressing, newline)
    else:
        text = srecords(rng, blocks, order, addressing, newline)
    return Case(index, kind, "%s, %s" % (order, addressing), base, blocks, text)


def first_difference(ours, theirs):
    return next(i for i, (a, b) in enumerate(itertools.zip_longest(ours, theirs)) if a != b)


def binquelm(cli, *args):
    return subprocess.run([cli, *args], capture_output=True, text=True)


def srec_cat(*args):
    run(["srec_cat", *args], stderr=subprocess.PIPE)  # its order warnings are no news


class Checker:
    """Reads one file with binquelm-cli and the peers; lists each disagreement."""

    def __init__(self, cli, folder):
        self.cli = cli
        self.folder = folder

    def check(self, case):
        path = os.path.join(self.folder, case.name)
        with open(path, "w", newline="") as f:
            f.write(case.text)
        # srec_cat's image: from the window's start (offset 0) to the data's end.
        theirs_path = path + ".srec_cat.bin"
        try:
            srec_cat(path, "-intel" if case.kind == "ihex" else "-motorola", "-fill", "0xFF",
                     hex(case.base), hex(case.end), "-offset", "-" + hex(case.base),
                     "-o", theirs_path, "-binary")
        except subprocess.CalledProcessError as e:
            return case, path, ["srec_cat refuses the file: " + e.stderr.decode(errors="replace")]
        theirs = read(theirs_path)
        if theirs != case.image():
            at = first_difference(theirs, case.image())
            return case, path, ["srec_cat reads another image than was written (the generator "
                                "is wrong), first at %#x" % (case.base + at)]
        problems = [*self.to_bin(case, path, theirs), *self.info(case, path),
                    *self.to_quelm(case, path, theirs), *self.compare(case, path, theirs_path)]
        if not problems:
            for name in os.listdir(self.folder):
                if name.startswith(case.name):
                    os.remove(os.path.join(self.folder, name))
        return case, path, problems

    def to_bin(self, case, path, theirs):
        result = binquelm(self.cli, "to-bin", "--base", hex(case.base), path, path + ".to-bin.bin")
        if result.returncode != 0:
            return ["to-bin refuses it: " + result.stderr.strip()]
        return image_problems("to-bin", case.base, read(path + ".to-bin.bin"), theirs)

    def to_quelm(self, case, path, theirs):
        result = binquelm(self.cli, "to-quelm", "--base", hex(case.base), path,
                          path + ".to-quelm.hex")
        if result.returncode != 0:
            return ["to-quelm refuses it: " + result.stderr.strip()]
        # Quelm hex holds image offsets: srec_cat reads it with no offset.
        try:
            srec_cat(path + ".to-quelm.hex", "-intel", "-fill", "0xFF", "0", hex(len(theirs)),
                     "-o", path + ".to-quelm.bin", "-binary")
        except subprocess.CalledProcessError as e:
            return ["srec_cat refuses to-quelm's output: " + e.stderr.decode(errors="replace")]
        return image_problems("to-quelm read by srec_cat", case.base,
                              read(path + ".to-quelm.bin"), theirs)

    def info(self, case, path):
        result = binquelm(self.cli, "info", "--as", case.kind, path)
        peer = subprocess.run(["srec_info", path, "-intel" if case.kind == "ihex" else
                               "-motorola"], capture_output=True, text=True)
        if result.returncode != 0 or peer.returncode != 0:
            return ["info or srec_info fails: " + result.stderr.strip() + peer.stderr.strip()]
        ours = [(int(a, 16), int(b, 16)) for a, b in
                re.findall(r"^  0x([0-9A-F]+) to 0x([0-9A-F]+)  \d+ bytes$", result.stdout, re.M)]
        theirs = [(int(a, 16), int(b, 16)) for a, b in
                  re.findall(r"([0-9A-F]+) - ([0-9A-F]+)", peer.stdout)]
        count = re.search(r"^data bytes: (\d+)$", result.stdout, re.M)
        problems = []
        if ours != theirs or ours != case.ranges():
            problems.append("info's ranges %s, srec_info's %s, written %s" %
                            tuple(ranges_text(r) for r in (ours, theirs, case.ranges())))
        if count is None or int(count.group(1)) != case.stored:
            problems.append("info says %s data bytes; %d were written" %
                            (count and count.group(1), case.stored))
        return problems

    def compare(self, case, path, theirs_path):
        result = binquelm(self.cli, "compare", "--base", hex(case.base), path, "--as-b", "bin",
                          theirs_path)
        if result.returncode != 0 or "same: " not in result.stdout:
            return ["compare with srec_cat's image: exit %d: %s%s" %
                    (result.returncode, result.stdout.strip(), result.stderr.strip())]
        return []


def image_problems(what, base, ours, theirs):
    """ours against srec_cat's image up to the data's end: the same bytes there, 0xFF beyond
    (the padded size is not checked)."""
    if len(ours) < len(theirs):
        return ["%s's image ends at %#x, before the data's end at %#x" %
                (what, base + len(ours), base + len(theirs))]
    if ours[:len(theirs)] != theirs:
        at = first_difference(ours, theirs)
        return ["%s differs from srec_cat first at %#x (offset %#x): %02X, srec_cat %02X" %
                (what, base + at, at, ours[at], theirs[at])]
    beyond = ours[len(theirs):]
    if beyond.strip(b"\xff"):
        at = len(ours) - len(beyond.lstrip(b"\xff"))
        return ["%s's image holds %02X at %#x (offset %#x), past the data's end" %
                (what, ours[at], base + at, at)]
    return []


def ranges_text(ranges):
    return " ".join("%#x-%#x" % r for r in ranges) or "none"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("cli")
    parser.add_argument("--seed", type=int,
                        default=int(os.environ.get("GENERATED_AGREEMENT_SEED", DEFAULT_SEED)))
    parser.add_argument("--count", type=int,
                        default=int(os.environ.get("GENERATED_AGREEMENT_COUNT", DEFAULT_COUNT)))
    parser.add_argument("--case", type=int, action="append", help="only file I (repeatable)")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    args = parser.parse_args()
    for tool in ("srec_cat", "srec_info"):
        if shutil.which(tool) is None:
            print("generated_agreement: skipped: %s is not installed (Debian package srecord)" %
                  tool)
            return SKIP
    indices = args.case or range(args.count)
    print("generated_agreement: seed %d, %d files (GENERATED_AGREEMENT_SEED and "
          "GENERATED_AGREEMENT_COUNT choose others)" % (args.seed, len(indices)), flush=True)
    folder = tempfile.mkdtemp(prefix="binquelm-generated-%d-" % args.seed)
    checker = Checker(args.cli, folder)
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        results = list(pool.map(lambda i: checker.check(make_case(args.seed, i)), indices))
    failed = [(case, path, problems) for case, path, problems in results if problems]
    for case, path, problems in failed:
        print("%s (%s; --base %#x; %d bytes, %d lines; --seed %d --case %d remakes it):" %
              (path, case.mode, case.base, len(case.text), case.text.count("\n"), args.seed,
               case.index))
        for problem in problems:
            print("  " + problem)
    if not failed:
        shutil.rmtree(folder)
        kinds = [case.kind for case, _, _ in results]
        print("generated_agreement: all %d agree (%d Intel HEX, %d S-records)" %
              (len(results), kinds.count("ihex"), kinds.count("srec")))
        return 0
    smallest = min(failed, key=lambda f: len(f[0].text))
    print("generated_agreement: %d of %d disagree; kept in %s; the smallest is %s" %
          (len(failed), len(results), folder, smallest[1]))
    return 1


if __name__ == "__main__":
    sys.exit(main())
