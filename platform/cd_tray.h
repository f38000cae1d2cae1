#pragma once
// The tray of the machine's CD drive.

namespace tesmo::platform {

enum class CdTrayMove { Open, Close };

// Opens or closes the tray of the first CD drive (/dev/cdrom, else /dev/sr0)
// and returns once it has moved. False when there is no such drive, it may
// not be opened, or it refuses to move. A drive that is spinning up or busy
// answers only when it is done, which can take seconds: call this off any
// thread that must keep answering.
bool MoveCdTray(CdTrayMove move);

}  // namespace tesmo::platform
