// The window tests run under one application object, made once the tests start (listing them
// needs no windows).

#include <gtest/gtest.h>

#include <memory>

#include "vcl/application.h"

namespace {

class ApplicationEnvironment : public ::testing::Environment {
  public:
    ApplicationEnvironment(int& argc, char** argv) : argc_(argc), argv_(argv) {}
    void SetUp() override { application_ = std::make_unique<vcl::TApplication>(argc_, argv_); }
    void TearDown() override { application_.reset(); }

  private:
    int& argc_;
    char** argv_;
    std::unique_ptr<vcl::TApplication> application_;
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment(argc, argv));
    return RUN_ALL_TESTS();
}
