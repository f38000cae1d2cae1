#pragma once
// What an area window tells the things whose objects it shows: the
// characters typed in it, and that its settings button was pressed.

#include <QByteArray>

namespace tesmo {

class ObjectTable;

// Hands each typed character to the thing of every object in the area.
void SendTypedCharacters(ObjectTable& objects, int areaIndex, const QByteArray& typed);

// Asks the thing of the area's first object to show its own settings page;
// false when the area shows no object.
bool AskThingForSettings(ObjectTable& objects, int areaIndex);

}  // namespace tesmo
