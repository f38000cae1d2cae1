#pragma once
// The registry view of the install record and the catalogue, over the
// platform's per-user registry store.

#include "host/registry/registry_view.h"

namespace tesmo {

// RegistryStore backed by the platform's registry file.
class PlatformRegistryStore : public RegistryStore {
public:
    std::unique_ptr<RegistryKeyView> OpenKey(const std::string& path, bool create) override;
};

}  // namespace tesmo
