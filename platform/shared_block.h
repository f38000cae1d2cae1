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
// Behind the data a block created here carries one 32-bit word that says who
// is using the block for an exchange right now (see TurnWord). A block made
// by a program that knows nothing of it is just the data; opening it still
// works, without the word.
inline constexpr std::size_t kSharedBlockTurnOffset = kSharedBlockSize;
inline constexpr std::size_t kSharedBlockCreatedSize = kSharedBlockSize + 64;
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

    // The turn word behind the data, 4-byte aligned, for atomic access by
    // every process that maps the block; nullptr when the block is too short
    // to have one (made by a program that does not use it).
    std::uint32_t* TurnWord() {
        return mappedSize_ >= kSharedBlockCreatedSize ? turnWord() : nullptr;
    }

private:
    SharedBlock(std::uint8_t* data, std::size_t mappedSize, std::string unlinkName)
        : data_(data), mappedSize_(mappedSize), unlinkName_(std::move(unlinkName)) {}
    std::uint32_t* turnWord() {
        return reinterpret_cast<std::uint32_t*>(data_ + kSharedBlockTurnOffset);
    }
    std::uint8_t* data_;
    std::size_t mappedSize_;
    std::string unlinkName_;  // empty when this process did not create it
};

}  // namespace tesmo::platform
