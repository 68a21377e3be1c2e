// The strict readers' loader names the earlier owner of a byte that a later record contradicts,
// however the records before it were laid: in runs of equal records, in records of any size,
// past the point where it tracks each byte's owner, after an overlap of equal values.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/load/image_loader.h"
#include "load_test_support.h"

namespace binquelm {
namespace {

struct Record {
    std::uint64_t address;
    std::size_t size;
    std::uint64_t owner;
    std::uint8_t value;
};

std::vector<std::string> Load(const std::vector<Record>& records) {
    LoadReport report;
    ImageLoader loader(report, [](std::uint64_t owner) { return "line " + std::to_string(owner); });
    for (const Record& record : records) {
        const std::vector<std::uint8_t> bytes(record.size, record.value);
        loader.Store(record.address, bytes, record.owner, record.owner);
    }
    loader.Finish(0, MemoryImage());
    return testing::FaultLines(report);
}

// count records of size bytes each, back to back from address 0, on lines 1, 3, 5, ... where
// step is 2 (a run breaks on every record where the lines are not consecutive).
std::vector<Record> Records(std::size_t count, std::size_t size, std::uint64_t step) {
    std::vector<Record> records;
    for (std::size_t i = 0; i < count; ++i)
        records.push_back({i * size, size, 1 + i * step, 0x11});
    return records;
}

std::vector<Record> Then(std::vector<Record> records, std::vector<Record> more) {
    records.insert(records.end(), more.begin(), more.end());
    return records;
}

TEST(ImageLoader, NamesTheEarlierOwnerOfAByteALaterRecordContradicts) {
    const std::vector<Record> varied = {
        {0, 3, 1, 0x11}, {3, 16, 2, 0x11}, {19, 1, 3, 0x11}, {20, 7, 4, 0x11}};
    struct Case {
        const char* name;
        std::vector<Record> records;
        std::vector<std::string> faults;
    } cases[] = {
        {"inside a run of equal records on consecutive lines",
         Then(Records(100, 16, 1), {{57 * 16 + 3, 1, 500, 0x22}}),
         {"line 500: stores 22 at 0x00000393, where line 58 stored 11"}},
        {"records of every size",
         Then(varied, {{21, 1, 9, 0x22}}),
         {"line 9: stores 22 at 0x00000015, where line 4 stored 11"}},
        {"past the point where each byte's owner is tracked",
         Then(Records(70000, 2, 2), {{2 * 69999 + 1, 2, 200000, 0x22}}),
         {"line 200000: stores 22 at 0x000222DF, where line 139999 stored 11"}},
        {"after an overlap of equal values",
         Then(Records(10, 16, 1), {{16, 16, 11, 0x11}, {100, 1, 12, 0x22}}),
         {"line 12: stores 22 at 0x00000064, where line 7 stored 11"}},
        {"the same value twice", Then(Records(10, 16, 1), {{40, 30, 11, 0x11}}), {}},
        {"one fault for each earlier record it contradicts",
         Then(Records(4, 4, 1), {{2, 12, 9, 0x22}}),
         {"line 9: stores 22 at 0x00000002, where line 1 stored 11",
          "line 9: stores 22 at 0x00000004, where line 2 stored 11",
          "line 9: stores 22 at 0x00000008, where line 3 stored 11",
          "line 9: stores 22 at 0x0000000C, where line 4 stored 11"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Load(c.records), c.faults) << c.name;
}

TEST(ImageLoader, KeepsTheFirstValueAndTheExtentOfRecordsLaidInRuns) {
    LoadReport report;
    ImageLoader loader(report, [](std::uint64_t owner) { return std::to_string(owner); });
    const std::vector<std::uint8_t> first(32, 0xA5), second(8, 0x5A);
    loader.Store(0x1000, first, 1, 1);
    loader.Store(0x1010, second, 2, 2);
    loader.Finish(0x1000, MemoryImage());
    EXPECT_EQ(testing::ImageBytes(0, 32), testing::Bytes(32, 0xA5));
    EXPECT_EQ(testing::ImageBytes(32, 1), testing::Bytes(1, 0xFF));
    EXPECT_EQ(report.extent, 32u);
    EXPECT_EQ(report.data_bytes, 32u);
    EXPECT_EQ(report.faults.size(), 1u);
}

}  // namespace
}  // namespace binquelm
