#include "host/control/host_application.h"

namespace tesmo {

bool HostApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // Swallowed without a message; the object table's changes are made
        // so that an error cannot stop them half way.
        return false;
    }
}

}  // namespace tesmo
