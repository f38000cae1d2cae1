#pragma once
// The processor's maker and clock rate, as the processor itself reports them
// (the identification instruction and the time-stamp counter on x86; the
// kernel's reported frequency elsewhere).

#include <cstdint>
#include <functional>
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
// The same, measured at most once per boot of the machine: the figure is kept
// in the runtime folder for the programs started later, and in this process.
// A call that has to measure blocks about a second, so call it off any thread
// that must keep answering; calls from several threads at once measure once.
std::int64_t ProcessorClockMhz();

// This boot's id (/proc/sys/kernel/random/boot_id, without the line end);
// empty when the kernel does not say.
std::string BootId();

// The rate kept in cacheFile when the file was written during boot bootId;
// otherwise measure() is asked, and its figure kept in cacheFile for this
// boot (replacing the file as a whole, so a reader never sees half of it).
// An empty bootId keeps nothing: every call measures.
std::int64_t RememberedClockMhz(const std::string& cacheFile, const std::string& bootId,
                                const std::function<std::int64_t()>& measure);

}  // namespace tesmo::platform
