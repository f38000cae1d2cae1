/*
 * Lets a test check a thing's requests as plain text, by comparing Log with the expected lines in
 * call order. The object number is left out of every line, and questions get fixed answers: 0 for
 * numbers and an empty picture name.
 */
#pragma once
// A host that only writes down what a thing asks of it, one line a request.

#include <string>
#include <vector>

#include "runner/host_requests.h"

namespace tesmo::runner::test {

class RecordingHost : public HostRequests {
public:
    void SetNumber(std::int32_t, std::int32_t part, protocol::PropertyCode code,
                   float value) override {
        Log.push_back("set " + std::to_string(part) + " " + Code(code) + " " + Number(value));
    }
    void SetText(std::int32_t, std::int32_t part, protocol::PropertyCode code,
                 std::string_view text) override {
        Log.push_back("set " + std::to_string(part) + " " + Code(code) + " '" + std::string(text) +
                      "'");
    }
    // Reads, part creation and reparenting leave no line in Log.
    float GetNumber(std::int32_t, std::int32_t, protocol::PropertyCode) override { return 0.0F; }
    std::int32_t CreatePart(std::int32_t, std::int32_t) override { return 0; }
    void ReparentPart(std::int32_t, std::int32_t, std::int32_t) override {}
    void ShowSettingsPage(std::int32_t, std::string_view page) override {
        Log.push_back("page '" + std::string(page) + "'");
    }
    void ShellOpenFile(std::int32_t, std::string_view path) override {
        Log.push_back("open '" + std::string(path) + "'");
    }
    void ShowShutdownDialog() override { Log.push_back("shutdown"); }
    void PaintScriptFile(std::int32_t, std::int32_t part, std::string_view request) override {
        Log.push_back("paint " + std::to_string(part) + " '" + std::string(request) + "'");
    }
    // Notes only the part; the script's own lines are not kept.
    void PaintScriptText(std::int32_t, std::int32_t part, std::span<const std::string>) override {
        Log.push_back("script " + std::to_string(part));
    }
    std::string ResolvePictureName(std::int32_t, std::string_view name) override {
        Log.push_back("resolve '" + std::string(name) + "'");
        return {};
    }

    std::vector<std::string> Log;

private:
    static std::string Code(protocol::PropertyCode code) {
        return std::to_string(static_cast<int>(code));
    }
    // Shortens the six decimals of std::to_string: 1.5 goes from "1.500000" to "1.5", and 100 from
    // "100.000000" to "100." and then "100". The point stops the first loop, so zeros of the whole
    // part stay.
    static std::string Number(float value) {
        std::string text = std::to_string(value);
        while (text.ends_with('0')) {
            text.pop_back();
        }
        if (text.ends_with('.')) {
            text.pop_back();
        }
        return text;
    }
};

}  // namespace tesmo::runner::test
