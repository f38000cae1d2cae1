// The thing runner. It serves the behaviour of the objects the host shows;
// until its things exist it starts, checks its runtime folder and ends.

#include <QCoreApplication>

#include <cstdio>
#include <string>

#include "platform/runtime_dir.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::string error;
    if (tesmo::platform::RuntimeDir(&error).empty()) {
        std::fprintf(stderr, "tesob: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
