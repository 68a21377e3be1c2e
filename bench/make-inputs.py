"""Writes the benchmark inputs into the folder given: flash.bin, 64 MiB of random bytes with a few
long 0xFF runs as flash images have, and image.bin, a full 2 MiB image of random bytes."""
import os
import random
import sys

folder = sys.argv[1]
rng = random.Random(20261215)

flash = bytearray(os.urandom(64 * 1024 * 1024))
for _ in range(12):
    length = rng.randrange(64 * 1024, 1024 * 1024)
    start = rng.randrange(0, len(flash) - length)
    flash[start:start + length] = b"\xff" * length
flash[-300 * 1024:] = b"\xff" * (300 * 1024)  # erased tail, as unused flash is
with open(os.path.join(folder, "flash.bin"), "wb") as out:
    out.write(flash)

with open(os.path.join(folder, "image.bin"), "wb") as out:
    out.write(os.urandom(2 * 1024 * 1024))
