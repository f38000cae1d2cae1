#include "platform/processor.h"

#include <QSaveFile>
#include <QString>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/runtime_dir.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <x86intrin.h>
#define TESMO_X86 1
#endif

namespace tesmo::platform {

namespace {

// The cache file's first line is the boot id, its second the rate.
constexpr const char* kClockRateCacheName = "/processor-clock-rate";

#ifndef TESMO_X86
// The kernel's idea of the rate: the frequency driver's top rate, else the
// first rate /proc/cpuinfo lists.
std::int64_t KernelClockMhz() {
    std::ifstream maxFrequency("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
    std::int64_t kiloHertz = 0;
    if (maxFrequency >> kiloHertz && kiloHertz > 0) {
        return kiloHertz / 1000;
    }
    std::ifstream cpuInfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuInfo, line)) {
        if (line.rfind("cpu MHz", 0) == 0) {
            const std::size_t colon = line.find(':');
            if (colon != std::string::npos) {
                try {
                    return static_cast<std::int64_t>(std::stod(line.substr(colon + 1)));
                } catch (...) {
                    return 0;
                }
            }
        }
    }
    return 0;
}
#endif

}  // namespace

std::optional<std::string> ProcessorVendorText() {
#ifdef TESMO_X86
    unsigned eax = 0;
    unsigned ebx = 0;
    unsigned ecx = 0;
    unsigned edx = 0;
    // Fails on an old 32-bit processor whose identification flag cannot change.
    if (__get_cpuid(0, &eax, &ebx, &ecx, &edx) == 0) {
        return std::nullopt;
    }
    std::string vendor(12, '\0');
    for (int i = 0; i < 4; ++i) {
        vendor[i] = static_cast<char>((ebx >> (8 * i)) & 0xFF);
        vendor[4 + i] = static_cast<char>((edx >> (8 * i)) & 0xFF);
        vendor[8 + i] = static_cast<char>((ecx >> (8 * i)) & 0xFF);
    }
    return vendor;
#else
    return std::nullopt;
#endif
}

std::int64_t ProcessorClockMhz() {
    static const std::int64_t mhz = [] {
        const std::string folder = RuntimeDir();
        if (folder.empty()) {
            return MeasureProcessorClockMhz();
        }
        return RememberedClockMhz(folder + kClockRateCacheName, BootId(), MeasureProcessorClockMhz);
    }();
    return mhz;
}

std::string BootId() {
    std::ifstream file("/proc/sys/kernel/random/boot_id");
    std::string id;
    std::getline(file, id);
    return id;
}

std::int64_t RememberedClockMhz(const std::string& cacheFile, const std::string& bootId,
                                const std::function<std::int64_t()>& measure) {
    if (bootId.empty()) {
        return measure();
    }
    {
        std::ifstream file(cacheFile);
        std::string keptBoot;
        std::string keptRate;
        if (std::getline(file, keptBoot) && std::getline(file, keptRate) && keptBoot == bootId) {
            std::istringstream rate(keptRate);
            std::int64_t mhz = 0;
            if (rate >> mhz && mhz >= 0 && (rate >> std::ws).eof()) {
                return mhz;
            }
        }
    }
    const std::int64_t mhz = measure();
    const std::string text = bootId + "\n" + std::to_string(mhz) + "\n";
    // Only a figure for the cache: when it cannot be written, the next
    // program measures again.
    QSaveFile file(QString::fromStdString(cacheFile));
    if (file.open(QIODevice::WriteOnly) &&
        file.write(text.data(), qint64(text.size())) == qint64(text.size())) {
        file.commit();
    } else {
        file.cancelWriting();
    }
    return mhz;
}

std::int64_t MeasureProcessorClockMhz() {
#ifdef TESMO_X86
    if (!ProcessorVendorText()) {
        return 0;
    }
    using Clock = std::chrono::steady_clock;
    // The identification call keeps the counter read from running ahead of
    // the instructions before it.
    const auto serialisedCounter = [] {
        unsigned eax = 0;
        unsigned ebx = 0;
        unsigned ecx = 0;
        unsigned edx = 0;
        __get_cpuid(0, &eax, &ebx, &ecx, &edx);
        return __rdtsc();
    };
    const Clock::time_point start = Clock::now();
    const unsigned long long firstCount = serialisedCounter();
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    const unsigned long long lastCount = serialisedCounter();
    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
    if (micros <= 0 || lastCount <= firstCount) {
        return 0;
    }
    // Cycles per microsecond: the full 64-bit difference, so fast processors
    // come out right too.
    return static_cast<std::int64_t>((lastCount - firstCount) /
                                     static_cast<unsigned long long>(micros));
#else
    return KernelClockMhz();
#endif
}

}  // namespace tesmo::platform
