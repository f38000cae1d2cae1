#pragma once
// The processor's maker and clock rate, as the processor itself reports them
// (the identification instruction and the time-stamp counter on x86; the
// kernel's reported frequency elsewhere).

#include <cstdint>
#include <optional>
#include <string>

namespace tesmo::platform {

// The 12-character vendor text of the identification instruction
// ("GenuineIntel", "AuthenticAMD"); nothing on a processor without it.
std::optional<std::string> ProcessorVendorText();

// The processor's clock rate in MHz; 0 when it cannot be told. On x86 this
// counts time-stamp cycles over about a second and blocks the caller that
// long.
std::int64_t MeasureProcessorClockMhz();
// The same, measured on the first call only (which blocks about a second);
// the rate does not change while the process runs.
std::int64_t ProcessorClockMhz();

}  // namespace tesmo::platform
