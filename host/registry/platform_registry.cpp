/*
 * Adapts the platform's registry keys to the host's RegistryKeyView and RegistryStore interfaces:
 * OpenKey opens a platform key and wraps it in a view that passes each call straight through to
 * it.
 */
#include "host/registry/platform_registry.h"

#include <utility>

#include "platform/registry.h"

namespace tesmo {

namespace {

class PlatformKeyView : public RegistryKeyView {
public:
    explicit PlatformKeyView(platform::RegistryKey key) : key_(std::move(key)) {}
    std::vector<std::string> ValueNames() override { return key_.ValueNames(); }
    std::optional<std::string> ReadString(const std::string& name) override {
        return key_.ReadString(name);
    }
    bool WriteString(const std::string& name, const std::string& value) override {
        return key_.WriteString(name, value);
    }
    bool DeleteValue(const std::string& name) override { return key_.DeleteValue(name); }

private:
    platform::RegistryKey key_;
};

}  // namespace

std::unique_ptr<RegistryKeyView> PlatformRegistryStore::OpenKey(const std::string& path,
                                                                bool create) {
    std::optional<platform::RegistryKey> key = platform::RegistryKey::Open(path, create);
    if (!key) {
        return nullptr;
    }
    // The key is moved out of the optional into the view, so the returned view owns it and can be
    // used after this call has ended.
    return std::make_unique<PlatformKeyView>(std::move(*key));
}

}  // namespace tesmo
