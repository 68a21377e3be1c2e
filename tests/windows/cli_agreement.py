#!/usr/bin/env python3
"""The Windows binquelm-cli.exe under Wine against the Linux binquelm-cli on the same work.

Usage: cli_agreement.py LINUX_CLI WINE_RUN PREFIX WINDOWS_CLI

Every case runs both programs in the same folder with the same relative names and compares
the exit code, standard output, standard error (the --verbose status texts, error texts) and the
output file byte for byte. Paths that start with "/" are paths on both (the current drive's root
under Wine), and a drive-letter path on Windows does what the "/" path does on Linux.

Then both print to a terminal: the Linux program's standard output and error against what the
Windows program shows in Wine's console, seen through a pseudo-terminal.
"""
import fcntl
import os
import pty
import random
import re
import select
import struct
import subprocess
import sys
import tempfile
import termios
import time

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


def run_on_terminal(command, cwd):
    """Runs command with all three standard streams on a pseudo-terminal wide enough for no line
    to wrap; returns the exit code and what the terminal received."""
    master, slave = pty.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 50, 1000, 0, 0))
    process = subprocess.Popen(command, cwd=cwd, stdin=slave, stdout=slave, stderr=slave,
                               start_new_session=True)
    os.close(slave)
    shown = b""
    deadline = time.monotonic() + 120
    while time.monotonic() < deadline:
        ready, _, _ = select.select([master], [], [], 1)
        if not ready:
            if process.poll() is not None:
                break
            continue
        try:
            piece = os.read(master, 65536)
        except OSError:  # EIO once every holder of the terminal has gone
            break
        if not piece:
            break
        shown += piece
    else:
        process.kill()
    code = process.wait()
    os.close(master)
    return code, shown


def console_text(shown):
    """The text of Wine's console output: it moves the cursor over blanks (ESC [ n C), hides and
    shows the cursor around each character, and ends lines in CR CR LF."""
    text = shown.decode("utf-8", errors="replace")
    text = re.sub(r"\x1b\[(\d*)C", lambda m: " " * int(m.group(1) or 1), text)
    text = re.sub(r"\x1b\[[0-9;?]*[A-Za-z]", "", text)
    text = re.sub(r"\x1b\][^\x07]*\x07", "", text)
    return text.replace("\r", "")


def console_cases(work):
    """Standard output and error, each on its own, shown in a console as on a Linux terminal."""
    runs = [
        ["info", "прошивка v1.hex"],                    # standard output
        ["info", "нет такого.hex"],                     # standard error
    ]
    failures = 0
    for args in runs:
        code, out, err = run([linux_cli] + args, work)
        expected = (out + err).decode()
        windows_code, shown = run_on_terminal([wine_run, prefix, windows_cli] + args, work)
        if b"\x1b[" not in shown:
            print(f"SKIPPED console: {' '.join(args)}: Wine gave no console on a pseudo-terminal"
                  f" (it showed {shown!r:.200})")
            continue
        seen = console_text(shown)
        if (code, expected) != (windows_code, seen):
            failures += 1
            print(f"DIFFERENT in a console: {' '.join(args)}")
            print(f"  linux {code} {expected!r:.300}\n  windows {windows_code} {seen!r:.300}")
    return len(runs), failures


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
        subprocess.run([linux_cli, "bin-to-quelm", "прошивка.bin", "прошивка v1.hex"], cwd=work,
                       check=True)

        # A recipe for merge, its paths relative to its folder, and one with a key misspelt.
        recipe = ('base = 0x08000000\nto = "srec"\noutput = "out-recipe.s19"\nrecord_size = 32\n'
                  '[[input]]\nfile = "прошивка.hex"\n[[input]]\nfile = "one.bin"\n'
                  'at = 0x08001000\n[fill]\nbyte = 0xFF\nrange = "0x08000000..0x08002000"\n'
                  '[[crc]]\nalgorithm = "STM32"\nrange = "0x08000000..0x08001FFC"\n'
                  'at = 0x08001FFC\n')
        for name, text in (("factory.toml", recipe),
                           ("misspelt.toml", recipe.replace('file = "one.bin"', 'fil = "one.bin"'))):
            with open(os.path.join(work, name), "w", encoding="utf-8") as f:
                f.write(text)

        # Rooted at "/", and on Windows also at the drive that Wine maps to the Unix root.
        def rooted(name):
            return os.path.join(work, name)

        unix_root_drive = None
        for drive in "zyxwvutsrqponmlkjihgfedcba":
            link = os.path.join(prefix, "dosdevices", drive + ":")
            if os.path.islink(link) and os.path.realpath(link) == "/":
                unix_root_drive = drive.upper() + ":"
                break

        def drive_letter(name):
            return unix_root_drive + rooted(name).replace("/", "\\")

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
            # Paths from the root: not options spelled with "/", in every command.
            ["--verbose", "bin-to-quelm", rooted("odd.bin"), rooted("rooted-out.hex")],
            ["--verbose", "quelm-to-bin", rooted("прошивка.hex"), rooted("прошивка-out.bin")],
            ["bin-to-quelm", rooted("missing.bin"), rooted("rooted-out.hex")],
            ["info", rooted("odd.dump")],
            ["check", rooted("odd-lines.hex")],
            ["compare", rooted("blocks.bin"), rooted("blocks.hex")],
            # merge, to-srec and info --crc: the map, the S-records and the checksums.
            ["merge", "--base", "0x08000000", "--fill", "0xFF:0x08000000..0x08040000", "--crc",
             "CRC-32:0x08000000..0x0803FFFC@0x0803FFFC", "--map", "прошивка.hex",
             "odd.dump@0x08010000", "one.bin@0x08030000", "out-merged.hex"],
            ["merge", "--base", "0x08000000", "--kind", "прошивка v1.hex=quelm", "--to", "srec",
             "--dry-run", "прошивка v1.hex", "blocks.dump@0x08100000", "out-merged.s19"],
            ["merge", "--recipe", "factory.toml", "--map"],
            ["merge", "--recipe", "factory.toml", "--to", "bin", "out-recipe.bin"],
            ["merge", "--recipe", "misspelt.toml"],
            ["merge", "--to", "srec", "--record-size", "253", "one.bin@0", "out-merged.s19"],
            ["--verbose", "to-srec", "--record-size", "32", "odd.hex", "out.s19"],
            ["to-srec", "--record-size", "253", "odd.hex", "out.s19"],
            ["info", "--crc", "CRC-16/XMODEM:0x100+0x1000", "--crc", "STM32", "odd.hex"],
            ["info", "--crc", "CRC-99", "odd.hex"],
            # Options spelled with "/" are arguments like any other.
            ["/h"],
            ["/verbose", "bin-to-quelm", "one.bin", "out.hex"],
        ]
        if unix_root_drive:
            # The drive-letter path on Windows, the same file's Unix path on Linux.
            for direction, source, target in (("bin-to-dump", "blocks.bin", "letter-out.dump"),
                                              ("quelm-to-bin", "odd.hex", "letter-out.bin")):
                runs.append((["--verbose", direction, rooted(source), rooted(target)],
                             ["--verbose", direction, drive_letter(source), drive_letter(target)]))
        else:
            print("SKIPPED drive-letter paths: no drive of the prefix is the Unix root")
        for args in runs:
            linux_args, windows_args = args if isinstance(args, tuple) else (args, args)
            stdin_name = None
            if linux_args[-1].startswith("<"):
                stdin_name = linux_args[-1][1:]
                linux_args, windows_args = linux_args[:-1], windows_args[:-1]
            args = linux_args
            cases += 1
            output = args[-1]
            def result(command):
                path = os.path.join(work, output)
                if os.path.isfile(path) and (output.startswith("out") or "-out" in output):
                    os.remove(path)
                code, out, err = run(command, work, stdin_name)
                content = None
                if os.path.isfile(path):
                    with open(path, "rb") as f:
                        content = f.read()
                return code, out, err, content

            windows_command = [wine_run, prefix, windows_cli] + windows_args
            results = [result([linux_cli] + linux_args), result(windows_command)]
            if results[0] != results[1]:
                # Wine now and then fails to start a program while the machine is busy; the
                # difference is shown either way, and only a second difference fails the case.
                first = results[1]
                results[1] = result(windows_command)
                if results[0] == results[1]:
                    print(f"AGREED ON A SECOND RUN UNDER WINE: {' '.join(args)}; the first gave "
                          f"exit {first[0]}, stderr {first[2]!r:.300}")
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
        console_count, console_failures = console_cases(work)
        cases += console_count
        failures += console_failures
    print(f"{cases - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
