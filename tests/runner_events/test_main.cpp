// The watch on the host's process and the replies of background work reach
// the runner through the event loop, which needs a QCoreApplication. It is
// made before any endpoint, as in the runner program.
#include <gtest/gtest.h>

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
