#pragma once
// The host's application object. An error escaping an event handler ends
// only that handler, silently: the host keeps running, as a desktop program
// that stays up all day must. (The endpoint layer does the same for the
// window procedures that answer other processes.)

#include <QApplication>

namespace tesmo {

class HostApplication : public QApplication {
    Q_OBJECT
public:
    HostApplication(int& argc, char** argv) : QApplication(argc, argv) {}

    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace tesmo
