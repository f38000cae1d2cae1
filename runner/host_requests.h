#pragma once
// What a thing may ask of the host. The runner's connection to the host
// implements it over the endpoint and the exchange block; tests implement it
// with a recorder. Every call is synchronous: the host may send notices back
// to the runner before a call returns, so a caller must expect its thing's
// values to change during the call.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "shared/protocol/property_codes.h"

namespace tesmo::runner {

class HostRequests {
public:
    virtual ~HostRequests() = default;

    // SetPartProperty with a number (also flags and colours).
    virtual void SetNumber(std::int32_t object, std::int32_t part, protocol::PropertyCode code,
                           float value) = 0;
    // SetPartProperty with a text, cut to 255 characters.
    virtual void SetText(std::int32_t object, std::int32_t part, protocol::PropertyCode code,
                         std::string_view text) = 0;
    // GetPartProperty of a numeric property; 0 when the host gave no answer.
    virtual float GetNumber(std::int32_t object, std::int32_t part,
                            protocol::PropertyCode code) = 0;
    // CreatePart; the new part's number, 0 when none was made.
    virtual std::int32_t CreatePart(std::int32_t object, std::int32_t partKind) = 0;
    // ReparentPart: part moves under parent.
    virtual void ReparentPart(std::int32_t object, std::int32_t part, std::int32_t parent) = 0;
    // ShowSettingsPage with the lParam of the SettingsRequested it answers.
    virtual void ShowSettingsPage(std::int32_t lParam, std::string_view page) = 0;
    // ShellOpenFile: the host opens the file, folder or address.
    virtual void ShellOpenFile(std::int32_t object, std::string_view path) = 0;
    // ShowShutdownDialog.
    virtual void ShowShutdownDialog() = 0;
    // PaintScriptFile with its "script|picture|parameters" text.
    virtual void PaintScriptFile(std::int32_t object, std::int32_t part,
                                 std::string_view request) = 0;
    // SelectPaintTarget, then the lines as a ScriptText record.
    virtual void PaintScriptText(std::int32_t object, std::int32_t part,
                                 std::span<const std::string> lines) = 0;
    // ResolvePictureName: the file a picture name stands for; empty when none.
    virtual std::string ResolvePictureName(std::int32_t object, std::string_view name) = 0;
};

// A thing's view of the host: the requests, addressed to the thing's current
// object number. Made afresh for each call into a thing, since the host may
// renumber objects between calls.
class ThingLink {
public:
    ThingLink(HostRequests& host, std::int32_t object) : host_(host), object_(object) {}

    std::int32_t Object() const { return object_; }
    HostRequests& Host() { return host_; }

    void SetNumber(std::int32_t part, protocol::PropertyCode code, float value) {
        host_.SetNumber(object_, part, code, value);
    }
    void SetText(std::int32_t part, protocol::PropertyCode code, std::string_view text) {
        host_.SetText(object_, part, code, text);
    }
    void SetFlag(std::int32_t part, protocol::PropertyCode code, bool flag) {
        host_.SetNumber(object_, part, code, flag ? 1.0F : 0.0F);
    }
    // Front ambient, then front diffuse colour of one part.
    void SetPartColour(std::int32_t part, std::int32_t colour);
    float GetNumber(std::int32_t part, protocol::PropertyCode code) {
        return host_.GetNumber(object_, part, code);
    }
    std::string ResolvePictureName(std::string_view name) {
        return host_.ResolvePictureName(object_, name);
    }

private:
    HostRequests& host_;
    std::int32_t object_;
};

}  // namespace tesmo::runner
