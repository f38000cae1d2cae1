#pragma once
// Names by which the two programs find each other: the endpoint class and title
// of each side's message window, the presence locks, and the shared block.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/shared_block.h"

namespace tesmo::protocol {

// Class of the host's hidden control window, the receiver of thing commands.
inline constexpr std::string_view kHostWindowClass = "TForm4";
// Title of the host's hidden control window.
inline constexpr std::string_view kHostWindowTitle = "Tesmo";
// Class of the host's area windows; the first one carries kAreaWindowTitle.
inline constexpr std::string_view kAreaWindowClass = "TForm1";
// Title by which a second start finds the first area window.
inline constexpr std::string_view kAreaWindowTitle = "Tesmo Area";
// Class of the runner's hidden message window.
inline constexpr std::string_view kRunnerWindowClass = "Tesmo_ThingClass";
// Title of the runner's hidden message window.
inline constexpr std::string_view kRunnerWindowTitle = "Tesmo Thing";

// Presence lock held by the running host.
inline constexpr std::string_view kHostLockName = "Tesmo";
// Presence lock held by the running thing runner.
inline constexpr std::string_view kRunnerLockName = "TESMO_CLOCK";

// Size in bytes of a runner's shared exchange block: the platform's shared block.
inline constexpr std::size_t kExchangeBlockSize = platform::kSharedBlockSize;
// Start of the shared block's name; the runner window's handle follows.
inline constexpr std::string_view kExchangeBlockPrefix = platform::kSharedBlockPrefix;

// The block name of a runner window: the prefix and the handle as a signed
// decimal number without leading zeros ("TESMOMAP1234").
std::string ExchangeBlockName(std::int32_t windowHandle);

}  // namespace tesmo::protocol
