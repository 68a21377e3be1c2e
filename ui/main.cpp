// binquelm: the desktop program. Creates the main window and the hidden options dialog, puts a
// file it was started with into the input field, and runs until the main window is closed.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Unit1.h"
#include "Unit2.h"
#include "pictures.h"
#include "vcl/application.h"

namespace {

constexpr int kNoDesktopStatus = 1;

void SayNoDesktop(const std::string& reason) {
    std::fprintf(stderr, "binquelm: %s\n", reason.c_str());
    std::fflush(stderr);
}

// A display named but unreachable ends the program as no display does, while the platform is
// still starting: at once, without the platform's own exit.
void EndForUnreachableDesktop(const std::string& reason) {
    SayNoDesktop(reason);
    std::_Exit(kNoDesktopStatus);
}

}  // namespace

int main(int argc, char** argv) {
    if (const auto missing = vcl::MissingDesktop()) {
        SayNoDesktop(*missing);
        return kNoDesktopStatus;
    }
    vcl::TApplication application(argc, argv, EndForUnreachableDesktop);
    application.SetIcon(ApplicationIcon());
    application.CreateForm(Form1);
    application.CreateForm(Form2);
    Form1->OpenStartFiles(application.Arguments());
    return application.Run();
}
