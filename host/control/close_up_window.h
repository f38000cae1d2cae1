#pragma once
// The close-up window: a small area window at the pointer that shows one part
// of the first window's scene from near by, through that scene's zoom
// camera. It is modal, closes once the pointer has left it or another window
// is activated, and is reused the next time.

namespace tesmo {

class ControlWindow;
class ObjectTable;
struct PartRecord;

// Shows the part in the close-up window and returns when the user has closed
// it. The part may be null: the close-up camera then keeps its target.
// Nothing happens without a first window, or while the window is open.
void RunCloseUpWindow(ControlWindow& control, ObjectTable& objects, PartRecord* part);

}  // namespace tesmo
