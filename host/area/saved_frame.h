#pragma once
// Where an area window opens for the frame the settings saved for it. The
// settings file is plain text anyone can edit, and screens come and go
// between runs, so a saved frame is not taken blindly: a window far off every
// screen cannot be found, and one as large as 30000 x 30000 asks the display
// for gigabytes of frame buffer.

#include <QList>
#include <QRect>

namespace tesmo {

// Smallest side an area window takes.
inline constexpr int kAreaMinimumSide = 65;
// The side of the window that takes the place of a saved frame too small
// for it.
inline constexpr int kAreaFallbackSide = 300;

// The frame a window saved at `saved` opens at, given the available area of
// each screen present and which of them is the primary one:
// - a frame narrower or lower than the smallest side becomes a
//   kAreaFallbackSide square where it was;
// - a frame that lies at least partly on a screen and is no larger than all
//   screens together is kept as it is;
// - a frame on no screen is centred on the primary screen, and one larger
//   than the screens is shrunk and moved the shortest way inside it; either
//   is shrunk to the primary screen's size first, but never below the
//   smallest side.
// Without screens (or with a primary index out of range) only the first rule
// applies.
QRect FitSavedFrame(QRect saved, const QList<QRect>& screens, int primary);

}  // namespace tesmo
