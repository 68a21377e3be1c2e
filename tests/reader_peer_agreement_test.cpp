// The strict readers against the toolchain's own tools, made at test time: an ELF linked by the
// host's gcc with its initialised data loaded apart from where it runs, objcopy's binary of it,
// and objcopy's and srec_cat's Intel HEX and S-records of it, all give one image.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "load_test_support.h"

namespace binquelm {
namespace {

using testing::Bytes;

constexpr std::uint64_t kFlash = 0x08000000;

// The firmware's source and linker script, shared with the command line's agreement tests.
const std::string kFirmware = BINQUELM_FIRMWARE_DIR;

bool RunQuietly(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

class ReaderPeerAgreement : public ::testing::Test {
  protected:
    void SetUp() override {
#if defined(_WIN32)
        GTEST_SKIP() << "the peers are the Linux toolchain's";
#endif
        for (const char* tool : {"gcc", "objcopy", "srec_cat"}) {
            if (!RunQuietly(std::string("command -v ") + tool)) {
                GTEST_SKIP() << tool << " is not installed";
            }
        }
        if (!RunQuietly(
                "gcc -Os -nostdlib -static -no-pie -fno-pic -fno-asynchronous-unwind-tables "
                "-Wl,--build-id=none -T " +
                kFirmware + "/firmware.ld -o " + elf_ + " " + kFirmware + "/firmware.c")) {
            GTEST_SKIP() << "the host's gcc cannot link a freestanding ELF";
        }
        ASSERT_TRUE(
            RunQuietly("objcopy -O binary --gap-fill 0xFF " + elf_ + " " + dir_ / "fw.bin"));
        binary_ = testing::ReadBytes(dir_ / "fw.bin");
        ASSERT_GT(binary_.size(), 0x200u);  // .text, the gap, .data
    }

    // The image holds exactly objcopy's binary from offset 0 on, and nothing after it.
    void ExpectTheBinary(const LoadReport& report) {
        EXPECT_EQ(testing::FaultLines(report), std::vector<std::string>{});
        EXPECT_FALSE(report.outside_image);
        EXPECT_EQ(report.extent, binary_.size());
        EXPECT_EQ(testing::ImageBytes(0, binary_.size()), binary_);
        EXPECT_EQ(testing::ImageBytes(binary_.size(), 16), Bytes(16, 0xFF));
    }

    testing::TempDir dir_;
    std::string elf_ = dir_ / "fw.elf";
    Bytes binary_;
};

TEST_F(ReaderPeerAgreement, ElfGivesObjcopysBinaryAtTheLowestLoadAddress) {
    NativeFile file = NativeFile::OpenInput(elf_);
    const LoadReport report = ReadElf(file, kFlash, MemoryImage());
    ExpectTheBinary(report);
    ASSERT_EQ(report.sections.size(), 2u);
    EXPECT_EQ(report.sections[1].name, ".data");
    EXPECT_EQ(report.sections[1].address % 0x100, 0u);  // its load address, in flash
}

TEST_F(ReaderPeerAgreement, ObjcopysAndSrecCatsTextFormsGiveTheSameImage) {
    const std::string ihex = dir_ / "fw.hex";
    ASSERT_TRUE(RunQuietly("objcopy -O ihex " + elf_ + " " + ihex));
    struct Form {
        std::string name;
        std::string make;  // the command that writes it, from the Intel HEX
        bool srecord;
        std::uint64_t base;
    };
    const std::string from = "srec_cat " + ihex + " -intel ";
    const std::vector<Form> forms = {
        {"objcopy.hex", "true", false, kFlash},
        {"objcopy.srec", "objcopy -O srec " + elf_ + " " + dir_ / "objcopy.srec", true, kFlash},
        {"srec_cat.hex", from + "-o " + dir_ / "srec_cat.hex" + " -intel", false, kFlash},
        {"srec_cat-16.hex",
         from + "-o " + dir_ / "srec_cat-16.hex" + " -intel -output_block_size=16", false, kFlash},
        {"srec_cat.s19",
         from + "-offset -0x08000000 -o " + dir_ / "srec_cat.s19" + " -motorola -address-length=2",
         true, 0},
        {"srec_cat.s28",
         from + "-offset -0x07FF0000 -o " + dir_ / "srec_cat.s28" + " -motorola -address-length=3",
         true, 0x10000},
        {"srec_cat.s37", from + "-o " + dir_ / "srec_cat.s37" + " -motorola -address-length=4",
         true, kFlash},
    };
    for (const Form& form : forms) {
        SCOPED_TRACE(form.name);
        ASSERT_TRUE(RunQuietly(form.make));
        const std::string path = form.name == "objcopy.hex" ? ihex : dir_ / form.name;
        TextInputFile input(path);
        ExpectTheBinary(form.srecord ? ReadSRecords(input, form.base, MemoryImage())
                                     : ReadIntelHex(input, form.base, MemoryImage()));
    }
}

}  // namespace
}  // namespace binquelm
