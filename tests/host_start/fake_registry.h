/*
 * Keeps registry keys in a map that a test can fill and inspect directly, and serves the same map
 * through the store interface. OpenKey hands out a view holding a reference to the store and a
 * path, and the view looks its key up again on each call, so a write through one view shows at
 * once in the map and in other views of that path. The store must stay in place and outlive its
 * views.
 */
#pragma once
// An in-memory registry for tests: keys by path, values kept in insertion
// order, non-text values, and a switch that makes every open fail.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/registry/registry_view.h"

namespace tesmo::testing {

class FakeRegistry : public RegistryStore {
public:
    struct Value {
        std::string name;
        std::optional<std::string> text;  // nullopt: a value that is not a text
    };
    struct Key {
        std::vector<Value> values;
    };

    std::map<std::string, Key> keys;
    bool refuseOpen = false;
    int opensWithCreate = 0;

    // A known name gets its text replaced in place, so it keeps its position; a new name goes to
    // the end. The map lookup creates a missing key.
    void Set(const std::string& path, const std::string& name, std::optional<std::string> text) {
        Key& key = keys[path];
        for (Value& v : key.values) {
            if (v.name == name) {
                v.text = std::move(text);
                return;
            }
        }
        key.values.push_back({name, std::move(text)});
    }

    std::unique_ptr<RegistryKeyView> OpenKey(const std::string& path, bool create) override {
        // Counted before the refusal below, so a refused open with create counts too.
        if (create) {
            ++opensWithCreate;
        }
        if (refuseOpen || (!create && !keys.contains(path))) {
            return nullptr;
        }
        return std::make_unique<OpenFakeKey>(*this, path);
    }

private:
    class OpenFakeKey : public RegistryKeyView {
    public:
        OpenFakeKey(FakeRegistry& owner, std::string path) : owner_(owner), path_(std::move(path)) {
            // The lookup inserts an empty key, so opening with create makes the key exist before a
            // value is written.
            owner_.keys[path_];
        }
        std::vector<std::string> ValueNames() override {
            std::vector<std::string> names;
            for (const Value& v : owner_.keys[path_].values) {
                names.push_back(v.name);
            }
            return names;
        }
        std::optional<std::string> ReadString(const std::string& name) override {
            for (const Value& v : owner_.keys[path_].values) {
                if (v.name == name) {
                    // A value that is not a text gives nullopt here, the same answer as a missing
                    // name.
                    return v.text;
                }
            }
            return std::nullopt;
        }
        bool WriteString(const std::string& name, const std::string& value) override {
            owner_.Set(path_, name, value);
            return true;
        }
        bool DeleteValue(const std::string& name) override {
            std::erase_if(owner_.keys[path_].values,
                          [&name](const Value& v) { return v.name == name; });
            return true;
        }

    private:
        FakeRegistry& owner_;
        std::string path_;
    };
};

}  // namespace tesmo::testing
