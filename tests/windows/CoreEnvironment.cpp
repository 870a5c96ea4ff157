// The QCoreApplication of a test program of the controllers (no widget, no display), created
// before the first test runs.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <memory>

namespace {
class CoreEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "zr5ka-controller-test";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QCoreApplication>(argc, argv);
    }
    void TearDown() override { app_.reset(); }

private:
    std::unique_ptr<QCoreApplication> app_;
};

const auto* const kRegistered = ::testing::AddGlobalTestEnvironment(new CoreEnvironment);
}  // namespace
