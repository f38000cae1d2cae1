#pragma once
// The first area window's endpoint: other programs find the window as
// "TForm1" / "Tesmo Area" and ask it to show without taking the focus, to
// come to the top, or to close.

#include <memory>

#include "platform/endpoint.h"

class QWidget;

namespace tesmo {

// Opens the endpoint for window; nullptr when it cannot be opened.
std::unique_ptr<platform::Endpoint> OpenAreaEndpoint(QWidget& window);

}  // namespace tesmo
