#pragma once
// The catalogue of installed objects, rebuilt from the registry key that also
// holds the install record: every text value whose name does not start with
// "%" is one entry, in the order the key lists its values.

#include <string>
#include <vector>

#include "host/registry/registry_view.h"
#include "host/scene/catalogue/catalogue_entry.h"

namespace tesmo {

// Most entries the catalogue holds; later values are ignored.
inline constexpr int kMaxCatalogueEntries = 300;

// The installed objects, numbered 1 to CatalogueCount().
class Catalogue {
public:
    // Number of entries.
    int CatalogueCount() const { return static_cast<int>(entries_.size()); }
    // Entry n (1..CatalogueCount()) or nullptr.
    const CatalogueEntry* EntryAt(int n) const;
    // Number of the first entry whose Id is exactly id; 0 when none.
    int FindById(const std::string& id) const;
    // Drops every entry.
    void Clear() { entries_.clear(); }
    // Appends an entry; false when the catalogue is full.
    bool Add(CatalogueEntry entry);

private:
    std::vector<CatalogueEntry> entries_;
};

// True when a registry value is a catalogue entry: its name does not start with
// "%" and its text, after leading blanks, is neither empty nor a "//" or ";"
// comment. entryText receives the text without the leading blanks.
bool IsCatalogueValue(const std::string& name, const std::string& text, std::string& entryText);

// Rebuilds the catalogue from the registry key (never creating it). False when
// the key cannot be opened; the catalogue then keeps what it had.
bool ReadCatalogue(RegistryStore& store, Catalogue& catalogue);

}  // namespace tesmo
