#pragma once

namespace tesmo::scene3d {

// A software rasteriser bins every frame into megabytes of short-lived
// blocks. glibc hands freed memory at the top of the heap back to the system
// once it exceeds 128 KiB, so each frame faulted those pages in afresh (and
// whether it did depended on what happened to lie above them): frames took
// three times as long. When the current context renders in software, this
// keeps up to kKeptHeapBytes of freed heap for reuse. Called once per process
// with a current context; harmless elsewhere.
void KeepFrameMemoryForSoftwareRendering();

// How much freed memory the heap keeps at its top.
inline constexpr int kKeptHeapBytes = 32 << 20;

}  // namespace tesmo::scene3d
