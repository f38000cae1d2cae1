/*
 * Moves the tray by sending an eject or close request to the kernel's CD-ROM driver through the
 * first device file that opens.
 */
#include "platform/cd_tray.h"

#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <initializer_list>

namespace tesmo::platform {

bool MoveCdTray(CdTrayMove move) {
    for (const char* device : {"/dev/cdrom", "/dev/sr0"}) {
        // Without O_NONBLOCK an empty drive refuses to open.
        const int fd = ::open(device, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        const int result = ::ioctl(fd, move == CdTrayMove::Open ? CDROMEJECT : CDROMCLOSETRAY, 0);
        ::close(fd);
        // The first drive that opens settles the answer; if it refuses, the next name is not
        // tried.
        return result == 0;
    }
    return false;
}

}  // namespace tesmo::platform
