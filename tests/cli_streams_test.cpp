// binquelm-cli with streams: "-" both ways, pipes, named pipes and block devices, and the texts it
// prints around a conversion (failures, warnings, usage errors, directions in any letter case).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "test_support.h"

namespace binquelm {
namespace {

using testing::TempDir;

const std::string kCli = BINQUELM_CLI_PATH;

struct Run {
    int exit_code;
    std::string err;
};

// Runs a shell command line in dir, with $CLI naming binquelm-cli.
Run Shell(const TempDir& dir, const std::string& script) {
    const std::string err_path = dir / ".stderr";
    const int code = testing::RunProgram(
        {"/bin/sh", "-c",
         "cd '" + dir.path().string() + "' && CLI='" + kCli + "' && {\n" + script + "\n}"},
        testing::kNullDevice, dir / ".stdout", err_path);
    return {code, testing::ReadText(err_path)};
}

// IN through a pipe in three pieces with pauses between them: the first shorter than the start
// read to tell a file's kind, the second ending past it.
const std::string kInPieces =
    "(head -c 1000 IN; sleep 0.1; tail -c +1001 IN | head -c 30000; sleep 0.1; "
    "tail -c +31001 IN)";

struct DirectionInput {
    const char* direction;
    const char* input;  // made by the first step of each case
};

// Every direction reads its input from each kind of stream and writes the same bytes as from a
// regular file; a stream's size is not known beforehand, so it shows no per cent.
TEST(CliStreams, EveryKindOfStreamGivesTheFileResult) {
    SKIP_UNLESS_POSIX("pipes and named pipes through a POSIX shell");
    TempDir dir;
    testing::WriteFile(dir / "in.bin", testing::Counting(70000));
    ASSERT_EQ(
        Shell(dir, "$CLI bin-to-quelm in.bin in.hex && $CLI bin-to-dump in.bin in.dump").exit_code,
        0);
    const DirectionInput directions[] = {{"bin-to-quelm", "in.bin"},
                                         {"bin-to-dump", "in.bin"},
                                         {"quelm-to-bin", "in.hex"},
                                         {"dump-to-bin", "in.dump"}};
    struct Kind {
        const char* name;
        std::string script;  // IN, DIR and OUT are replaced
        bool sized;          // whether the input's size is known
    };
    const Kind kinds[] = {
        {"a pipe through /dev/stdin", "cat IN | $CLI --verbose DIR /dev/stdin OUT", false},
        {"- from a pipe", "cat IN | $CLI --verbose DIR - OUT", false},
        {"- from a file", "$CLI --verbose DIR - OUT < IN", true},
        {"- from a pipe fed in pieces", kInPieces + " | $CLI --verbose DIR - OUT", false},
        {"- to a pipe", "$CLI --verbose DIR IN - | cat > OUT", true},
        {"a named pipe whose writer comes later",
         "rm -f fifo; mkfifo fifo; (sleep 0.2; timeout 20 sh -c 'cat IN > fifo') & "
         "timeout 20 $CLI --verbose DIR fifo OUT; status=$?; wait; exit $status",
         false},
    };
    for (const auto& d : directions) {
        ASSERT_EQ(
            Shell(dir, std::string("$CLI ") + d.direction + " " + d.input + " expected").exit_code,
            0);
        for (const auto& kind : kinds) {
            std::string script = kind.script;
            for (const auto& [from, to] : {std::pair<std::string, std::string>{"IN", d.input},
                                           {"DIR", d.direction},
                                           {"OUT", "out"}}) {
                for (auto at = script.find(from); at != std::string::npos;
                     at = script.find(from, at + to.size()))
                    script.replace(at, from.size(), to);
            }
            const auto run = Shell(dir, "rm -f out && " + script);
            EXPECT_EQ(run.exit_code, 0) << d.direction << ", " << kind.name << ": " << run.err;
            EXPECT_EQ(testing::ReadBytes(dir / "out"), testing::ReadBytes(dir / "expected"))
                << d.direction << ", " << kind.name;
            const bool writes_per_cent = std::string(d.direction).starts_with("bin-");
            EXPECT_EQ(run.err.find("Выполнено") != std::string::npos, writes_per_cent && kind.sized)
                << d.direction << ", " << kind.name << ": " << run.err;
        }
    }
}

// check, info and compare read a stream once, its start (read to tell what it is) included: the
// same findings, ranges and CRC-32 as from the file, whatever kind of stream brings it. Only
// info's pointer to check differs: a stream is gone once read, so a saved copy is checked.
TEST(CliStreams, CheckInfoAndCompareGiveTheFileResultFromEveryKindOfStream) {
    SKIP_UNLESS_POSIX("pipes and named pipes through a POSIX shell");
    TempDir dir;
    // Larger than the start read to tell the kind, so that a stream read twice loses data.
    testing::WriteFile(dir / "fw.bin", testing::Counting(104101, 3));
    // bad.hex: a line going on after its checksum in the start, and one far after it.
    ASSERT_EQ(Shell(dir,
                    "$CLI bin-to-quelm fw.bin fw.hex && $CLI bin-to-dump fw.bin fw.txt && "
                    "sed -e '2s/.$/0/' -e '5000s/.$/0/' fw.hex > bad.hex")
                  .exit_code,
              0);
    const struct {
        const char* command;  // IN is replaced
        const char* input;
    } cases[] = {
        {"check IN", "bad.hex"},         {"check IN", "fw.txt"},
        {"info IN", "fw.hex"},           {"info IN", "fw.bin"},
        {"info IN", "fw.txt"},           {"compare IN fw.bin", "fw.hex"},
        {"compare IN fw.hex", "fw.txt"}, {"compare IN fw.txt", "fw.bin"},
    };
    struct Kind {
        const char* name;
        std::string script;  // CMD and IN are replaced
        const char* shown;   // how the input is named in the output
    };
    const Kind kinds[] = {
        {"a pipe through /dev/stdin", "cat IN | $CLI CMD", "/dev/stdin"},
        {"- from a pipe", "cat IN | $CLI CMD", "-"},
        {"- from a file", "$CLI CMD < IN", "-"},
        {"- from a pipe fed in pieces", kInPieces + " | $CLI CMD", "-"},
        {"a named pipe whose writer comes later",
         "rm -f fifo; mkfifo fifo; (sleep 0.2; timeout 20 sh -c 'cat IN > fifo') & "
         "timeout 20 $CLI CMD; status=$?; wait; exit $status",
         "fifo"},
    };
    const auto replace = [](std::string text, const std::string& from, const std::string& to) {
        for (std::size_t at = text.find(from); at != std::string::npos;
             at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
        return text;
    };
    for (const auto& c : cases) {
        const auto file_run = Shell(dir, "$CLI " + replace(c.command, "IN", c.input));
        const std::string expected = replace(
            replace(testing::ReadText(dir / ".stdout"), c.input, "NAME"),
            "binquelm-cli check NAME lists them", "binquelm-cli check lists them in a saved copy");
        EXPECT_LE(file_run.exit_code, 1) << c.command << " " << c.input << ": " << file_run.err;
        EXPECT_NE(expected.find("NAME"), std::string::npos) << expected;
        for (const auto& kind : kinds) {
            const std::string command = replace(c.command, "IN", kind.shown);
            const auto run =
                Shell(dir, replace(replace(kind.script, "CMD", command), "IN", c.input));
            const std::string shown =
                std::string(kind.shown) == "-" ? "standard input" : kind.shown;
            EXPECT_EQ(run.exit_code, file_run.exit_code) << command << ", " << kind.name;
            EXPECT_EQ(run.err, "") << command << ", " << kind.name;
            EXPECT_EQ(replace(testing::ReadText(dir / ".stdout"), shown, "NAME"), expected)
                << c.command << " " << c.input << ", " << kind.name;
        }
    }
    // A conversion's warning points to a saved copy of a stream as well.
    const auto run = Shell(dir, "cat bad.hex | $CLI quelm-to-bin /dev/stdin out.bin");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_TRUE(run.err.ends_with("; binquelm-cli check lists them in a saved copy\n")) << run.err;
}

TEST(CliStreams, StandardOutputAppendedToTheInputIsRefused) {
    SKIP_UNLESS_POSIX("a POSIX shell's redirection");
    TempDir dir;
    testing::WriteFile(dir / "in.bin", "precious");
    const auto run = Shell(dir, "$CLI bin-to-quelm in.bin - >> in.bin");
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err,
              "binquelm-cli: cannot create standard output: I/O error 32. (the file is in use: it "
              "is the input, or another program has it open)\n");
    EXPECT_EQ(testing::ReadText(dir / "in.bin"), "precious");
}

TEST(CliStreams, AFileNamedDashIsReachedAsDotSlashDash) {
    SKIP_UNLESS_POSIX("a POSIX shell");
    TempDir dir;
    testing::WriteFile(dir / "-", "A");
    const auto run = Shell(dir, "$CLI bin-to-quelm ./- out.hex");
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(testing::ReadText(dir / "out.hex"),
              testing::CrLfLines({":020000040000FA", ":0100000041BE", ":00000001FF"}));
    EXPECT_EQ(Shell(dir, "$CLI info ./- < /dev/null").exit_code, 0);
    EXPECT_EQ(testing::ReadText(dir / ".stdout").substr(0, 19), "./-: a binary file\n");
}

// A read-only loop device over a small file: converted with the device's size, like the file.
TEST(BlockDevice, ConvertsWithItsSizeLikeTheFile) {
    SKIP_UNLESS_POSIX("loop devices");
    TempDir dir;
    testing::WriteFile(dir / "card.img", testing::Counting(8 * 512, 7));
    const auto run =
        Shell(dir,
              "dev=$(losetup --find --show --read-only card.img 2>losetup.err) || exit 77; "
              "trap 'losetup -d \"$dev\"' EXIT; $CLI --verbose bin-to-quelm \"$dev\" out.hex && "
              "$CLI bin-to-quelm card.img expected.hex");
    if (run.exit_code == 77) {
        GTEST_SKIP() << "no loop device here: " << testing::ReadText(dir / "losetup.err");
    }
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(testing::ReadText(dir / "out.hex"), testing::ReadText(dir / "expected.hex"));
    EXPECT_EQ(run.err, "Выполнено 100 %\nГотово!\n");
}

// Runs binquelm-cli with these arguments, with no shell in between.
Run Cli(const TempDir& dir, std::vector<std::string> args) {
    args.insert(args.begin(), kCli);
    const std::string err_path = dir / ".stderr";
    const int code = testing::RunProgram(args, testing::kNullDevice, dir / ".stdout", err_path);
    return {code, testing::ReadText(err_path)};
}

TEST(CliMessages, DirectionsInAnyLetterCase) {
    TempDir dir;
    testing::WriteFile(dir / "in.bin", "A");
    for (const char* direction : {"BIN-TO-QUELM", "Bin-To-Quelm", "bin-to-QUELM"}) {
        const auto result = Cli(dir, {direction, dir / "in.bin", dir / "out.hex"});
        EXPECT_EQ(result.exit_code, 0) << direction << ": " << result.err;
    }
}

TEST(CliMessages, OptionsADirectionIgnoresGiveAWarningAndTheConversionRuns) {
    TempDir dir;
    testing::WriteFile(dir / "in.bin", "A");
    const auto run = Cli(
        dir, {"--omit-line-ff", "--keep-segment-ff", "bin-to-dump", dir / "in.bin", dir / "out"});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.err,
              "binquelm-cli: warning: --keep-segment-ff only affects bin-to-quelm; ignored for "
              "bin-to-dump\n"
              "binquelm-cli: warning: --omit-line-ff only affects bin-to-quelm; ignored for "
              "bin-to-dump\n");
    EXPECT_EQ(testing::ReadText(dir / "out").substr(0, 10), "000000:  4");
}

TEST(CliMessages, FailuresNameTheOperationTheFileAndTheReason) {
    TempDir dir;
    const std::string in = dir / "in.bin", big = dir / "big.hex", raw = dir / "raw.bin",
                      hex = dir / "fw.hex", out = dir / "out";
    testing::WriteFile(in, "A");
    testing::WriteFile(big, ":020000040040BA\r\n:0100000041BE\r\n");
    testing::WriteFile(raw, testing::BytesOf({0x00, 0xFF, 0x01}));
    testing::WriteFile(hex, ":0100000041BE\r\n:00000001FF\r\n");  // read as Intel HEX by to-*
    struct Case {
        std::vector<std::string> args;
        int exit_code;
        std::string err;
    };
    const std::string folder = testing::PathText(dir.path());
    const std::string commands =
        "; the commands: bin-to-dump, dump-to-bin, bin-to-quelm, quelm-to-bin, to-quelm, to-bin, "
        "to-dump, to-srec, check, info, compare, merge (see binquelm-cli --help)\n";
    const std::string leading_zero =
        ": a leading 0 without 0x is ambiguous; write 0x08000000 for a hexadecimal address or "
        "8000000 for a decimal one\n";
    const std::string too_large =
        ": too large for an address of 64 bits (at most 0xFFFFFFFFFFFFFFFF)\n";
    const std::string empty_base =
        "binquelm-cli: --base is empty; give an address, hex with 0x (0x08000000) or decimal\n";
    const std::string strict_ignored =
        "binquelm-cli: warning: --strict only affects quelm-to-bin and dump-to-bin; ignored for ";
    const std::string strict_ignored_by_to =
        "binquelm-cli: warning: --strict only affects Quelm hex and hex dump inputs; ignored for ";
    std::vector<Case> cases = {
        {{"bin-to-quelm", in, in},
         1,
         "binquelm-cli: cannot create " + in +
             ": I/O error 32. (the file is in use: it is the input, or another program has it "
             "open)\n"},
        {{"bin-to-dump", in, dir / "missing/out"},
         1,
         "binquelm-cli: cannot create " + dir / "missing/out" +
             ": Invalid filename. (no such folder, or not a valid file name)\n"},
        {{"quelm-to-bin", big, dir / "out.bin"},
         1,
         "binquelm-cli: " + big +
             ": Line 2 puts a byte at 0x400000, outside the 2 MiB image (0x0 to 0x1FFFFF); the "
             "output was left empty.\n"},
        {{"bin-to-quelm", dir / "missing.bin", out},
         2,
         "binquelm-cli: no input file at " + dir / "missing.bin" + " (no such file)\n"},
        {{"bin-to-quelm", testing::PathText(dir.path()), out},
         2,
         "binquelm-cli: no input file at " + testing::PathText(dir.path()) + " (a directory)\n"},
        {{"bin-to-dump", in, folder},
         1,
         "binquelm-cli: cannot create " + folder + ": File access denied. (it is a directory)\n"},
        // check, info and compare say what the conversions say.
        {{"check", dir / "missing.hex"},
         2,
         "binquelm-cli: no input file at " + dir / "missing.hex" + " (no such file)\n"},
        {{"info", folder}, 2, "binquelm-cli: no input file at " + folder + " (a directory)\n"},
        {{"compare", "-", "-"},
         2,
         "binquelm-cli: A and B are both standard input, which can be read only once; name a "
         "file for one of them\n"},
        // Usage errors, framed like every other message.
        {{"bin-to-quelm", in}, 2, "binquelm-cli: OUTPUT is required (see binquelm-cli --help)\n"},
        {{"info"}, 2, "binquelm-cli: FILE is required (see binquelm-cli info --help)\n"},
        // A word that is no command lists them all, with the nearest when one is near.
        {{"help"}, 2, "binquelm-cli: unknown command 'help'" + commands},
        {{"HELP", in}, 2, "binquelm-cli: unknown command 'HELP'" + commands},
        {{"sideways", in, out}, 2, "binquelm-cli: unknown command 'sideways'" + commands},
        {{"7", in, out}, 2, "binquelm-cli: unknown command '7'" + commands},
        {{"compre", in, out},
         2,
         "binquelm-cli: unknown command 'compre' (did you mean compare?)" + commands},
        {{"to_quelm", in, out},
         2,
         "binquelm-cli: unknown command 'to_quelm' (did you mean to-quelm?)" + commands},
        {{"to-qulem", in, out},
         2,
         "binquelm-cli: unknown command 'to-qulem' (did you mean to-quelm?)" + commands},
        {{"chek", in}, 2, "binquelm-cli: unknown command 'chek' (did you mean check?)" + commands},
        {{"CHECK", hex},
         2,
         "binquelm-cli: unknown command 'CHECK' (did you mean check?)" + commands},
        {{"Bin_To_Quelm", in, out},
         2,
         "binquelm-cli: unknown command 'Bin_To_Quelm' (did you mean bin-to-quelm?)" + commands},
        {{"--verbose", "check", hex},
         2,
         "binquelm-cli: check comes first, before any option (see binquelm-cli check --help)\n"},
        // An option the command does not know is named as such, not the arguments after it.
        {{"to-quelm", "--bsae", "0x08000000", hex, out},
         2,
         "binquelm-cli: unknown option --bsae (did you mean --base?) (see binquelm-cli to-quelm "
         "--help)\n"},
        {{"to-bin", "--from=ihex", "--bsae=0x08000000", hex, out},
         2,
         "binquelm-cli: unknown option --bsae (did you mean --base?) (see binquelm-cli to-bin "
         "--help)\n"},
        {{"--stirct", "quelm-to-bin", hex, out},
         2,
         "binquelm-cli: unknown option --stirct (did you mean --strict?) (see binquelm-cli "
         "--help)\n"},
        {{"bin-to-quelm", "--base", "0x100", in, out},
         2,
         "binquelm-cli: unknown option --base (see binquelm-cli --help)\n"},
        {{"-x", "bin-to-quelm", in, out},
         2,
         "binquelm-cli: unknown option -x (see binquelm-cli --help)\n"},
        {{"check", "--verbose", hex},
         2,
         "binquelm-cli: unknown option --verbose (see binquelm-cli check --help)\n"},
        {{"info", "--bse", "0", hex},
         2,
         "binquelm-cli: unknown option --bse (did you mean --base?) (see binquelm-cli info "
         "--help)\n"},
        {{"compare", "--as-c", "quelm", hex, hex},
         2,
         "binquelm-cli: unknown option --as-c (did you mean --as-a?) (see binquelm-cli compare "
         "--help)\n"},
        // --base: hex with 0x or decimal, said which; 0 alone is 0.
        {{"to-quelm", "--base", "08000000", hex, out},
         2,
         "binquelm-cli: --base 08000000" + leading_zero},
        {{"info", "--as", "ihex", "--base", "08000000", hex},
         2,
         "binquelm-cli: --base 08000000" + leading_zero},
        {{"compare", "--base", "08000000", hex, hex},
         2,
         "binquelm-cli: --base 08000000" + leading_zero},
        // A side's own base names its own option.
        {{"compare", "--base-a", "08000000", hex, hex},
         2,
         "binquelm-cli: --base-a 08000000" + leading_zero},
        {{"compare", "--base-b", "zz", hex, hex},
         2,
         "binquelm-cli: --base-b takes an address, hex with 0x (0x08000000) or decimal, not 'zz' "
         "(see binquelm-cli compare --help)\n"},
        {{"to-dump", "--from", "bin", "--base", "0x100", hex, out},
         2,
         "binquelm-cli: --base applies to Intel HEX, S-records and ELF, whose addresses are "
         "absolute; a binary file starts at offset 0 (see binquelm-cli to-dump --help)\n"},
        {{"info", "--as", "ihex", "--base", "0", hex}, 0, ""},
        {{"to-quelm", "--base", "", hex, out}, 2, empty_base},
        {{"info", "--base", "", hex}, 2, empty_base},
        {{"to-bin", "--base", "x", hex, out},
         2,
         "binquelm-cli: --base takes an address, hex with 0x (0x08000000) or decimal, not 'x' "
         "(see binquelm-cli to-bin --help)\n"},
        {{"to-quelm", "--base", "18446744073709551616", hex, out},
         2,
         "binquelm-cli: --base 18446744073709551616" + too_large},
        {{"info", "--base", "0x10000000000000000", hex},
         2,
         "binquelm-cli: --base 0x10000000000000000" + too_large},
        // An option value S-records cannot take is the option's fault, told before any input is
        // read, with what the option takes.
        {{"to-srec", "--record-size", "253", hex, out},
         2,
         "binquelm-cli: --record-size 253: an S-record holds 1 to 252 data bytes (see "
         "binquelm-cli to-srec --help)\n"},
        {{"to-srec", "--record-size", "0", dir / "missing.hex", out},
         2,
         "binquelm-cli: --record-size 0: an S-record holds 1 to 252 data bytes (see binquelm-cli "
         "to-srec --help)\n"},
        {{"to-srec", "--record-size", "-1", hex, out},
         2,
         "binquelm-cli: --record-size -1: an S-record holds 1 to 252 data bytes (see binquelm-cli "
         "to-srec --help)\n"},
        {{"to-srec", "--srec-type", "3", "--record-size", "251", hex, out},
         2,
         "binquelm-cli: --record-size 251: an S3 record holds 1 to 250 data bytes (see "
         "binquelm-cli to-srec --help)\n"},
        {{"to-srec", "--srec-type", "4", hex, out},
         2,
         "binquelm-cli: --srec-type 4: the S-record type is 1, 2 or 3 (S1, S2 or S3 records), or 0 "
         "for the smallest that holds the addresses (see binquelm-cli to-srec --help)\n"},
        {{"merge", "--to", "srec", "--record-size", "253", dir / "missing.hex", out},
         2,
         "binquelm-cli: --record-size 253: an S-record holds 1 to 252 data bytes (see "
         "binquelm-cli merge --help)\n"},
        {{"merge", "--to", "srec", "--srec-type", "2", "--record-size", "252", hex, out},
         2,
         "binquelm-cli: --record-size 252: an S2 record holds 1 to 251 data bytes (see "
         "binquelm-cli merge --help)\n"},
        // --strict where nothing is read forgivingly: a warning, and the conversion runs.
        {{"--strict", "bin-to-quelm", in, dir / "made.hex"}, 0, strict_ignored + "bin-to-quelm\n"},
        {{"bin-to-dump", "--strict", in, dir / "made.txt"}, 0, strict_ignored + "bin-to-dump\n"},
        {{"to-dump", "--strict", hex, dir / "made-to.txt"},
         0,
         strict_ignored_by_to + hex + ": to-dump reads Intel HEX strictly anyway\n"},
        {{"to-quelm", "--strict", raw, dir / "made-to.hex"},
         0,
         strict_ignored_by_to + raw + ": to-quelm takes a binary file's bytes as they are\n"},
    };
#if defined(_WIN32)
    cases.push_back({{"bin-to-quelm", in, dir / "what?.hex"},
                     1,
                     "binquelm-cli: cannot create " + dir / "what?.hex" +
                         ": I/O error 123. (not a valid file name)\n"});
#endif
    for (const auto& c : cases) {
        std::string shown;
        for (const auto& arg : c.args)
            shown += arg + ' ';
        const auto run = Cli(dir, c.args);
        EXPECT_EQ(run.exit_code, c.exit_code) << shown << ": " << run.err;
        EXPECT_EQ(run.err, c.err) << shown;
        if (c.exit_code == 2) {
            EXPECT_FALSE(std::filesystem::exists(out)) << shown;
        }
        if (c.err.find("warning: --strict") != std::string::npos) {
            EXPECT_TRUE(std::filesystem::exists(c.args.back())) << shown;
        }
    }
}

TEST(CliMessages, AnInputInAFolderThatCannotBeSearchedSaysSo) {
    SKIP_UNLESS_POSIX("folder permissions");
    TempDir dir;
    std::filesystem::create_directory(testing::FilePath(dir / "locked"));
    testing::WriteFile(dir / "locked/in.bin", "A");
    std::filesystem::permissions(testing::FilePath(dir / "locked"),
                                 std::filesystem::perms::owner_read);
    std::string why;
    // As the conversions, check, info and compare say why.
    const auto code = testing::RunUnprivileged(
        [&] {
            for (const char* command : {"bin-to-quelm locked/in.bin out.hex", "check locked/in.bin",
                                        "info locked/in.bin", "compare locked/in.bin -"}) {
                const auto run = Shell(dir, std::string("$CLI ") + command);
                if (run.err !=
                    "binquelm-cli: no input file at locked/in.bin (a folder on its path "
                    "cannot be searched (access denied))\n")
                    return 0;
            }
            return 1;
        },
        {kCli, testing::PathText(dir.path())}, &why);
    std::filesystem::permissions(testing::FilePath(dir / "locked"),
                                 std::filesystem::perms::owner_all);
    if (!code) GTEST_SKIP() << "permission case not run: " << why;
    EXPECT_EQ(*code, 1);
}

// An ELF is read at the offsets its headers give: on a pipe it is refused, whether named or
// recognised, and nothing is created.
TEST(CliStreams, AnElfOnAPipeIsRefused) {
    SKIP_UNLESS_POSIX("pipes through a POSIX shell");
    TempDir dir;
    testing::WriteFile(dir / "fw.elf", std::string("\x7F"
                                                   "ELF\x01\x01\x01",
                                                   7) +
                                           std::string(200, '\0'));
    for (const char* from : {"", "--from elf"}) {
        const auto result =
            Shell(dir, "cat fw.elf | $CLI to-bin " + std::string(from) + " - out.bin");
        EXPECT_EQ(result.exit_code, 2) << from;
        EXPECT_EQ(result.err,
                  "binquelm-cli: standard input: an ELF file is read at the offsets its headers "
                  "give, which a stream (standard input, a pipe) cannot do; name the file "
                  "itself\n");
        EXPECT_FALSE(std::filesystem::exists(dir / "out.bin"));
    }
}

}  // namespace
}  // namespace binquelm
