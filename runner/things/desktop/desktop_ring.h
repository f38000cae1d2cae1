#pragma once
// The desktop's ring of icon cards: which entries of the desktop folder get a
// card, and where each card stands.

#include <string>
#include <vector>

namespace tesmo::runner {

// The ring holds at most this many cards; a fuller desktop folder shows its
// first entries by name.
inline constexpr int kMostDesktopIcons = 16;

// The names of the folder's entries (files and folders, hidden ones too),
// sorted by name and cut to the first `most`. A folder that cannot be read
// gives none.
std::vector<std::string> DesktopEntries(const std::string& folder, int most = kMostDesktopIcons);

// The turn of card number 1 to count about the ring's centre, in degrees:
// the cards spread evenly, the last at a full turn.
float IconTurnDegrees(int number, int count);

// A card stands 1 or 2 units from the centre.
float IconRingRadius(bool far);

// The card's hint: the entry's name without its extension ("notes.txt" gives
// "notes"); a name that is all extension (".profile") stays as it is.
std::string IconHintText(const std::string& entryName);

}  // namespace tesmo::runner
