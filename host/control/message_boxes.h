#pragma once
// Message boxes as windows of the desktop, for the running host.

namespace tesmo {

// Makes every message the host shows a modal desktop message box. Without it
// (and in tests) messages go to the standard error output.
void InstallWidgetMessageBoxes();

}  // namespace tesmo
