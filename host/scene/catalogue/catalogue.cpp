/*
 * Turns the registry key's values into a numbered list of entries in memory. ReadCatalogue filters
 * each value through IsCatalogueValue, parses what is left and appends it with Add. Entry numbers
 * are one above the vector index, which leaves 0 free to mean "none"; a rebuild may number the
 * entries differently.
 */
#include "host/scene/catalogue/catalogue.h"

#include <optional>

#include "shared/text/text_helpers.h"

namespace tesmo {

// Takes any number, so FindById's 0 can be passed on unchecked and gives nullptr. The pointer
// leads into the vector: a later Add or Clear can invalidate it.
const CatalogueEntry* Catalogue::EntryAt(int n) const {
    return n >= 1 && n <= CatalogueCount() ? &entries_[static_cast<std::size_t>(n - 1)] : nullptr;
}

int Catalogue::FindById(const std::string& id) const {
    for (int n = 1; n <= CatalogueCount(); ++n) {
        if (entries_[static_cast<std::size_t>(n - 1)].Id == id) {
            return n;
        }
    }
    return 0;
}

bool Catalogue::Add(CatalogueEntry entry) {
    if (CatalogueCount() >= kMaxCatalogueEntries) {
        return false;
    }
    entries_.push_back(std::move(entry));
    return true;
}

bool IsCatalogueValue(const std::string& name, const std::string& text, std::string& entryText) {
    if (name.starts_with('%')) {
        return false;
    }
    entryText = TrimLeadingSpaces(text);
    return !entryText.empty() && !entryText.starts_with("//") && !entryText.starts_with(';');
}

bool ReadCatalogue(RegistryStore& store, Catalogue& catalogue) {
    std::unique_ptr<RegistryKeyView> key = store.OpenKey(kRegistryKeyPath, false);
    if (!key) {
        return false;
    }
    catalogue.Clear();
    for (const std::string& name : key->ValueNames()) {
        // Only accepted entries count towards the limit; comments and host values use up no place.
        if (catalogue.CatalogueCount() >= kMaxCatalogueEntries) {
            break;
        }
        // Values that are not text are not entries.
        const std::optional<std::string> text =
            name.starts_with('%') ? std::nullopt : key->ReadString(name);
        std::string entryText;
        if (text && IsCatalogueValue(name, *text, entryText)) {
            catalogue.Add(ParseCatalogueEntry(entryText));
        }
    }
    return true;
}

}  // namespace tesmo
