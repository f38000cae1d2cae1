// An error escaping an event handler ends that handler only.

#include <gtest/gtest.h>

#include <QEvent>
#include <QObject>
#include <QTimer>

#include <stdexcept>

#include "host/control/host_application.h"

namespace tesmo {
namespace {

class Failing : public QObject {
public:
    int handled = 0;
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User) {
            ++handled;
            throw std::runtime_error("a handler failed");
        }
        return QObject::event(e);
    }
};

TEST(HostApplication, SwallowsErrorsOfHandlersAndKeepsRunning) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "host_application_test";
    char* argv[] = {name, nullptr};
    HostApplication app(argc, argv);
    Failing failing;
    QEvent direct(QEvent::User);
    EXPECT_FALSE(QCoreApplication::sendEvent(&failing, &direct));
    // Posted from the event loop too: the loop goes on to its next event.
    QCoreApplication::postEvent(&failing, new QEvent(QEvent::User));
    QTimer::singleShot(50, &app, [] { QCoreApplication::exit(7); });
    EXPECT_EQ(QCoreApplication::exec(), 7);
    EXPECT_EQ(failing.handled, 2);
}

}  // namespace
}  // namespace tesmo
