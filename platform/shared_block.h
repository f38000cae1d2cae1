#pragma once
// The shared memory block named after an endpoint handle, through which two
// processes exchange the data of one request and its reply.

#include "platform/handle.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tesmo::platform {

// Every block's size in bytes.
inline constexpr std::size_t kSharedBlockSize = 8000;
// What a block's name says before the handle ("TESMOMAP1234"); the shared
// memory name adds the user in front.
inline constexpr std::string_view kSharedBlockPrefix = "TESMOMAP";

class SharedBlock {
public:
    // The block's size in bytes.
    static constexpr std::size_t kSize = kSharedBlockSize;

    // Creates the block of handle h (name "/tesmo-<euid>-TESMOMAP<h>", mode
    // 0600, zero-filled) for the owner of endpoint h, who unlinks the name
    // again when this object is destroyed. A block already under that name is
    // replaced when it is this user's and its endpoint is this process's own
    // or dead (left by a process that died); it is refused when it belongs to
    // another user or to another live endpoint. nullptr on failure, with the
    // reason in *error.
    static std::unique_ptr<SharedBlock> Create(Handle h, std::string* error = nullptr);

    // Maps the existing block of handle h; refused when it belongs to another
    // user or is smaller than kSize.
    static std::unique_ptr<SharedBlock> Open(Handle h, std::string* error = nullptr);

    // The POSIX shared memory name of handle h's block.
    static std::string NameFor(Handle h);

    ~SharedBlock();
    SharedBlock(const SharedBlock&) = delete;
    SharedBlock& operator=(const SharedBlock&) = delete;

    // The kSize mapped bytes.
    std::uint8_t* Data() { return data_; }
    const std::uint8_t* Data() const { return data_; }

private:
    SharedBlock(std::uint8_t* data, std::string unlinkName)
        : data_(data), unlinkName_(std::move(unlinkName)) {}
    std::uint8_t* data_;
    std::string unlinkName_;  // empty when this process did not create it
};

}  // namespace tesmo::platform
