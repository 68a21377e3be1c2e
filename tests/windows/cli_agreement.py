#!/usr/bin/env python3
"""The Windows binquelm-cli.exe under Wine against the Linux binquelm-cli on the same work.

Usage: cli_agreement.py LINUX_CLI WINE_RUN PREFIX WINDOWS_CLI

Every case runs both programs in the same folder with the same relative names and compares
the exit code, standard output, standard error (the --verbose status texts, error texts) and the
output file byte for byte.
"""
import os
import random
import subprocess
import sys
import tempfile

linux_cli, wine_run, prefix, windows_cli = (os.path.abspath(a) for a in sys.argv[1:5])


def image(size, seed):
    rng = random.Random(seed)
    data = bytearray(rng.getrandbits(8) for _ in range(size))
    # Erased stretches, so that leaving out 0xFF bytes has something to do.
    for start in range(0, size, 4096):
        if rng.random() < 0.3:
            data[start:start + 2048] = b"\xff" * min(2048, size - start)
    return bytes(data)


def run(command, cwd, stdin_name=None):
    stdin = open(os.path.join(cwd, stdin_name), "rb") if stdin_name else subprocess.DEVNULL
    try:
        done = subprocess.run(command, cwd=cwd, stdin=stdin, capture_output=True, timeout=120)
    finally:
        if stdin_name:
            stdin.close()
    return done.returncode, done.stdout, done.stderr


def main():
    failures = 0
    cases = 0
    with tempfile.TemporaryDirectory(prefix="binquelm-agreement-") as work:
        inputs = {
            "empty.bin": b"",
            "one.bin": b"\x41",
            "odd.bin": image(100003, 1),
            "blocks.bin": image(3 * 65536 + 17, 2),
            "прошивка.bin": image(4096, 3),
        }
        for name, data in inputs.items():
            with open(os.path.join(work, name), "wb") as f:
                f.write(data)
        # Text inputs made by the Linux build, then read back by both.
        for name in list(inputs):
            stem = name[:-4]
            subprocess.run([linux_cli, "bin-to-quelm", name, stem + ".hex"], cwd=work, check=True)
            subprocess.run([linux_cli, "bin-to-dump", name, stem + ".dump"], cwd=work, check=True)
        with open(os.path.join(work, "odd-lines.hex"), "wb") as f:
            f.write(b":10000000zz0102\r\n:0400100041424344XX\n\x1a")

        runs = []
        for name in inputs:
            stem = name[:-4]
            for options in ([], ["--omit-line-ff"], ["--keep-segment-ff"]):
                runs.append(options + ["--verbose", "bin-to-quelm", name, "out.hex"])
            runs.append(["--verbose", "bin-to-dump", name, "out.dump"])
            runs.append(["--verbose", "quelm-to-bin", stem + ".hex", "out.bin"])
            runs.append(["--verbose", "dump-to-bin", stem + ".dump", "out.bin"])
        runs += [
            ["--verbose", "3", "odd-lines.hex", "out.bin"],
            ["bin-to-quelm", "one.bin", "one.bin"],          # the output is the input: 32
            ["quelm-to-bin", "one.hex", "one.hex"],
            ["bin-to-quelm", "one.bin", "none/out.hex"],     # a missing folder: 3
            ["bin-to-quelm", "missing.bin", "out.hex"],      # no input: exit 2
            ["sideways", "one.bin", "out.hex"],
            ["bin-to-quelm", "прошивка.bin", "прошивка-out.hex"],
            # "-": standard input and output, binary on both systems.
            ["--verbose", "bin-to-quelm", "-", "out.hex", "<odd.bin"],
            ["--verbose", "bin-to-dump", "blocks.bin", "-"],
            ["--verbose", "quelm-to-bin", "-", "-", "<odd.hex"],
            ["dump-to-bin", "blocks.dump", "-"],
        ]
        for args in runs:
            stdin_name = None
            if args[-1].startswith("<"):
                stdin_name = args[-1][1:]
                args = args[:-1]
            cases += 1
            output = args[-1]
            results = []
            for command in ([linux_cli] + args, [wine_run, prefix, windows_cli] + args):
                path = os.path.join(work, output)
                if os.path.isfile(path) and (output.startswith("out") or "-out" in output):
                    os.remove(path)
                code, out, err = run(command, work, stdin_name)
                content = None
                if os.path.isfile(path):
                    with open(path, "rb") as f:
                        content = f.read()
                results.append((code, out, err, content))
            if results[0] != results[1]:
                failures += 1
                linux, windows = results
                print(f"DIFFERENT: {' '.join(args)}")
                for label, i in (("exit", 0), ("stdout", 1), ("stderr", 2)):
                    if linux[i] != windows[i]:
                        print(f"  {label}: linux {linux[i]!r:.200} windows {windows[i]!r:.200}")
                if linux[3] != windows[3]:
                    print(f"  output: linux {None if linux[3] is None else len(linux[3])} bytes,"
                          f" windows {None if windows[3] is None else len(windows[3])} bytes")
    print(f"{cases - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
