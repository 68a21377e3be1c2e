// Times a Quelm hex conversion started from the main window against binquelm-cli on the same
// files. The window runs on whatever Qt platform QT_QPA_PLATFORM names (offscreen by default).
//
//   window_vs_cli [MiB] [rounds]     defaults: 64 MiB, 9 rounds; prints the medians and the ratio

#include <spawn.h>
#include <sys/wait.h>

#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "Unit1.h"
#include "Unit2.h"
#include "job/conversion_job.h"
#include "vcl/application.h"
#include "vcl/qt/native.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int kDefaultMiB = 64;
constexpr int kDefaultRounds = 9;
constexpr std::size_t kMiB = 1 << 20;

// Firmware-like content: code of pseudo-random bytes with erased (0xFF) stretches between.
void WriteInput(const fs::path& path, std::size_t size) {
    constexpr std::size_t kStretch = 4096;
    constexpr unsigned kErasedOneIn = 4;
    std::vector<char> bytes(size);
    std::uint32_t state = 12345;
    for (std::size_t start = 0; start < size; start += kStretch) {
        state = state * 1664525u + 1013904223u;
        const bool erased = (state >> 24) % kErasedOneIn == 0;
        for (std::size_t i = start; i < std::min(size, start + kStretch); ++i) {
            state = state * 1664525u + 1013904223u;
            bytes[i] = erased ? '\xFF' : static_cast<char>(state >> 24);
        }
    }
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(size));
}

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

double TimeCli(const fs::path& input, const fs::path& output) {
    std::vector<std::string> args = {BINQUELM_CLI_PATH, "bin-to-quelm", input.string(),
                                     output.string()};
    std::vector<char*> argv;
    for (auto& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const auto start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) std::exit(1);
    int status = 0;
    waitpid(pid, &status, 0);
    const auto end = Clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::exit(1);
    return Seconds(end - start);
}

// From the press of "Start" until the window has painted the last status text.
double TimeWindow(const fs::path& input, const fs::path& output) {
    Form1->Edit1->SetText(input.string());
    Form1->Edit2->SetText(output.string());
    const auto start = Clock::now();
    Form1->Button3->Click();
    vcl::Application->ProcessMessages();
    return Seconds(Clock::now() - start);
}

// The engine alone in this process, reporting nowhere: what the window itself adds shows
// against this.
double TimeEngine(const fs::path& input, const fs::path& output) {
    binquelm::ConversionJob job;
    job.direction = binquelm::direction::kBinToQuelmHex;
    job.input_path = input.string();
    job.output_path = output.string();
    const auto start = Clock::now();
    binquelm::RunConversion(job);
    return Seconds(Clock::now() - start);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

bool SameContent(const fs::path& a, const fs::path& b) {
    std::ifstream x(a, std::ios::binary), y(b, std::ios::binary);
    return std::equal(std::istreambuf_iterator<char>(x), std::istreambuf_iterator<char>(),
                      std::istreambuf_iterator<char>(y), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const int mib = std::max(1, argc > 1 ? std::atoi(argv[1]) : kDefaultMiB);
    const int rounds = std::max(1, argc > 2 ? std::atoi(argv[2]) : kDefaultRounds);
    int qt_argc = 1;
    vcl::TApplication application(qt_argc, argv);
    application.CreateForm(Form1);
    application.CreateForm(Form2);
    Form1->Show();
    if (!QTest::qWaitForWindowExposed(vcl::qt::WidgetOf(*Form1))) return 1;
    Form1->RadioGroup1->SetItemIndex(2);

    const fs::path dir = fs::temp_directory_path() / "binquelm-bench";
    fs::create_directories(dir);
    const fs::path input = dir / "in.bin";
    WriteInput(input, static_cast<std::size_t>(mib) * kMiB);

    std::vector<double> cli, window, engine;
    TimeCli(input, dir / "cli.hex");  // warm the page cache and the binaries
    TimeWindow(input, dir / "window.hex");
    // Each goes first in turn, so that none always follows the same one.
    const std::function<void()> runs[] = {
        [&] { cli.push_back(TimeCli(input, dir / "cli.hex")); },
        [&] { window.push_back(TimeWindow(input, dir / "window.hex")); },
        [&] { engine.push_back(TimeEngine(input, dir / "engine.hex")); },
    };
    constexpr int kRuns = static_cast<int>(std::size(runs));
    for (int round = 0; round < rounds; ++round) {
        for (int i = 0; i < kRuns; ++i)
            runs[(round + i) % kRuns]();
    }
    const bool same = SameContent(dir / "cli.hex", dir / "window.hex");
    fs::remove_all(dir);

    std::printf("platform %s, %d MiB bin-to-quelm, median of %d rounds\n",
                qPrintable(QGuiApplication::platformName()), mib, rounds);
    const auto row = [](const char* name, const std::vector<double>& times) {
        std::printf("  %-13s %.3f s  (fastest %.3f s)\n", name, Median(times),
                    *std::min_element(times.begin(), times.end()));
    };
    row("binquelm-cli", cli);
    row("window", window);
    row("engine alone", engine);
    std::printf("  window / cli  %.3f  (fastest: %.3f)\n", Median(window) / Median(cli),
                *std::min_element(window.begin(), window.end()) /
                    *std::min_element(cli.begin(), cli.end()));
    std::printf("  status line   %s\n  outputs       %s\n", Form1->Label3->Caption().c_str(),
                same ? "identical" : "DIFFER");
    return same ? 0 : 1;
}
