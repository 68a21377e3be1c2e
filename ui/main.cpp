// binquelm: the desktop program. Creates the main window and the hidden options dialog, and runs
// until the main window is closed.

#include <cstdio>

#include "Unit1.h"
#include "Unit2.h"
#include "pictures.h"
#include "vcl/application.h"

int main(int argc, char** argv) {
    if (const auto missing = vcl::MissingDesktop()) {
        std::fprintf(stderr, "binquelm: %s\n", missing->c_str());
        return 1;
    }
    vcl::TApplication application(argc, argv);
    application.SetIcon(ApplicationIcon());
    application.CreateForm(Form1);
    application.CreateForm(Form2);
    return application.Run();
}
