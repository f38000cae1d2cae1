#pragma once
// A host for one thing's model: it writes every request down, as the
// recording host does, and also keeps what was set, hands out part numbers
// and answers reads and picture names from what the test gave it.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "runner/find_part.h"
#include "tests/runner/recording_host.h"

namespace tesmo::runner::test {

// A model's part names in part order; part numbers are 1-based.
class Model {
public:
    explicit Model(std::vector<std::string> names) : names_(std::move(names)) {}

    std::string PartList() const {
        std::string list = "|";
        for (const std::string& name : names_) {
            list += name + "|";
        }
        return list;
    }
    std::int32_t operator[](std::string_view name) const { return FindPart(PartList(), name); }

private:
    std::vector<std::string> names_;
};

class ModelHost : public RecordingHost {
public:
    using Key = std::pair<std::int32_t, protocol::PropertyCode>;

    void SetNumber(std::int32_t object, std::int32_t part, protocol::PropertyCode code,
                   float value) override {
        RecordingHost::SetNumber(object, part, code, value);
        Numbers[{part, code}] = value;
    }
    void SetText(std::int32_t object, std::int32_t part, protocol::PropertyCode code,
                 std::string_view text) override {
        RecordingHost::SetText(object, part, code, text);
        Texts[{part, code}] = std::string(text);
    }
    float GetNumber(std::int32_t, std::int32_t part, protocol::PropertyCode code) override {
        const auto found = Numbers.find({part, code});
        return found == Numbers.end() ? 0.0F : found->second;
    }
    std::int32_t CreatePart(std::int32_t, std::int32_t partKind) override {
        Log.push_back("create " + std::to_string(partKind));
        CreatedKinds.push_back(partKind);
        return static_cast<std::int32_t>(CreatedKinds.size());
    }
    void ReparentPart(std::int32_t, std::int32_t part, std::int32_t parent) override {
        Parents[part] = parent;
    }
    void PaintScriptText(std::int32_t, std::int32_t part,
                         std::span<const std::string> lines) override {
        std::string joined;
        for (const std::string& line : lines) {
            joined += line + ";";
        }
        Log.push_back("script " + std::to_string(part) + " " + joined);
    }
    std::string ResolvePictureName(std::int32_t object, std::string_view name) override {
        RecordingHost::ResolvePictureName(object, name);
        const auto found = Pictures.find(std::string(name));
        return found == Pictures.end() ? std::string() : found->second;
    }

    // The last text or number set on a part's property; empty or 0 when none.
    std::string Text(std::int32_t part, protocol::PropertyCode code) const {
        const auto found = Texts.find({part, code});
        return found == Texts.end() ? std::string() : found->second;
    }
    float Number(std::int32_t part, protocol::PropertyCode code) const {
        const auto found = Numbers.find({part, code});
        return found == Numbers.end() ? 0.0F : found->second;
    }
    // How many log lines start with prefix.
    int Count(const std::string& prefix) const {
        int count = 0;
        for (const std::string& line : Log) {
            count += line.rfind(prefix, 0) == 0 ? 1 : 0;
        }
        return count;
    }

    std::map<Key, float> Numbers;
    std::map<Key, std::string> Texts;
    std::map<std::int32_t, std::int32_t> Parents;
    std::vector<std::int32_t> CreatedKinds;
    // What each picture name resolves to; names not listed resolve to nothing.
    std::map<std::string, std::string> Pictures;
};

}  // namespace tesmo::runner::test
