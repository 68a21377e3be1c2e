// binquelm: the desktop program. Creates the main window and the hidden options dialog, and runs
// until the main window is closed.

#include "Unit1.h"
#include "Unit2.h"
#include "pictures.h"
#include "vcl/application.h"

int main(int argc, char** argv) {
    vcl::TApplication application(argc, argv);
    application.setWindowIcon(ApplicationIcon());
    application.CreateForm(Form1);
    application.CreateForm(Form2);
    return application.Run();
}
