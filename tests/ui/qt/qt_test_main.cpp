// The window tests run under one application object, on Qt's offscreen platform unless another is
// asked for.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>

#include "vcl/application.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    vcl::TApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
