/*
 * Builds the texts of catalogue entries and edits the registry key that stores them, together with
 * the list of removed ids kept under the same key. Adding an entry takes its id off that list and
 * removing one puts it on, so both functions may write two values. The edits reach the registry
 * only: a Catalogue in memory shows them after the next ReadCatalogue. For a new picture,
 * NextFreePictureNumber and PictureEntryId give the id, PictureEntryName the shown name, and
 * PictureEntryText the text for AddCatalogueEntry to store.
 */
#include "host/scene/catalogue/catalogue_edit.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "shared/text/text_helpers.h"

namespace tesmo {

namespace {

// A number as the picture thing writes its sizes: fixed point, five decimals.
std::string SettingsNumber(float value) {
    // Large enough for any finite float: at most 39 digits before the point, plus sign, point and
    // five decimals, makes 46 characters. to_chars ignores the locale, so 2.25 is written as
    // "2.25000" everywhere.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                      std::chars_format::fixed, 5);
    return std::string(buffer, result.ptr);
}

// The ids on the removed record, in their order.
std::vector<std::string> RemovedIds(RegistryKeyView& key) {
    std::vector<std::string> ids;
    const std::optional<std::string> text = key.ReadString(kRemovedEntriesValue);
    if (text) {
        for (std::string& id : SplitText(*text, "|")) {
            if (!id.empty()) {
                ids.push_back(std::move(id));
            }
        }
    }
    return ids;
}

// Stores the ids A and B as "A|B", the form RemovedIds splits again. An empty list deletes the
// value rather than leaving an empty text behind.
bool WriteRemovedIds(RegistryKeyView& key, const std::vector<std::string>& ids) {
    if (ids.empty()) {
        return key.DeleteValue(kRemovedEntriesValue);
    }
    std::string text;
    for (const std::string& id : ids) {
        text += (text.empty() ? "" : "|") + id;
    }
    return key.WriteString(kRemovedEntriesValue, text);
}

// The entry a value holds; nullopt for host values, comments and non-texts.
std::optional<CatalogueEntry> EntryOfValue(RegistryKeyView& key, const std::string& name) {
    if (name.starts_with('%')) {
        return std::nullopt;
    }
    const std::optional<std::string> text = key.ReadString(name);
    std::string entryText;
    if (!text || !IsCatalogueValue(name, *text, entryText)) {
        return std::nullopt;
    }
    return ParseCatalogueEntry(entryText);
}

}  // namespace

std::string PictureEntryId(int number) {
    return "PICT-" + std::to_string(number);
}

// Collects value names as well as entry ids: AddCatalogueEntry would overwrite a value of the same
// name, and a value with another name may still hold the id. With PICT-1 and PICT-3 taken, the
// answer is 2. Nothing is reserved, so the number stays free until an entry is written.
int NextFreePictureNumber(RegistryStore& store) {
    const std::unique_ptr<RegistryKeyView> key = store.OpenKey(kRegistryKeyPath, false);
    std::set<std::string> taken;
    if (key) {
        for (const std::string& name : key->ValueNames()) {
            taken.insert(name);
            if (const std::optional<CatalogueEntry> entry = EntryOfValue(*key, name)) {
                taken.insert(entry->Id);
            }
        }
    }
    int number = 1;
    while (taken.contains(PictureEntryId(number))) {
        ++number;
    }
    return number;
}

// Only the last extension goes: "/p/a.b.png" gives "a.b".
std::string PictureEntryName(const std::string& picturePath) {
    const std::size_t slash = picturePath.rfind('/');
    std::string name = slash == std::string::npos ? picturePath : picturePath.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    // A name that is all extension (".png") keeps it, so it is not left empty.
    if (dot != std::string::npos && dot > 0) {
        name.resize(dot);
    }
    // A "|" left in the name would end the name field early when the entry is parsed, and the rest
    // would be read as a piece of its own.
    std::replace(name.begin(), name.end(), '|', ' ');
    return name;
}

// The values go in as they are, so none of them may contain "|"; PictureEntryName sees to that for
// the name.
std::string PictureEntryText(const std::string& name, const std::string& id,
                             const std::string& tilePicture, const std::string& programDir) {
    return "name:" + name + "|id:" + id + "|run:tesob|clpar:pictT1.gkv|pic:" + tilePicture +
           "|dir:" + programDir;
}

std::string DesktopEntryText(const std::string& programDir) {
    return std::string("name:Desktop|id:") + kDesktopEntryId +
           "|run:tesob|clpar:" + kDesktopParameters + "|pic:desktopT1.bmp|dir:" + programDir;
}

// Compares the parameters, not the id, so a desktop ring entered under another id counts too.
bool HasDesktopEntry(const Catalogue& catalogue) {
    for (int n = 1; n <= catalogue.CatalogueCount(); ++n) {
        if (catalogue.EntryAt(n)->Parameters == kDesktopParameters) {
            return true;
        }
    }
    return false;
}

// Keeps the picture's proportions: 800 by 600 pixels give 3.0 by 2.25, and 600 by 800 give 2.25 by
// 3.0.
std::pair<float, float> PicturePlaneSize(int pixelWidth, int pixelHeight) {
    if (pixelWidth <= 0 || pixelHeight <= 0) {
        return {kPicturePlaneSide, kPicturePlaneSide};
    }
    const float width = static_cast<float>(pixelWidth);
    const float height = static_cast<float>(pixelHeight);
    if (width >= height) {
        return {kPicturePlaneSide, kPicturePlaneSide * height / width};
    }
    return {kPicturePlaneSide * width / height, kPicturePlaneSide};
}

std::string PictureSettingsText(const std::string& picturePath, std::pair<float, float> size,
                                const std::string& description) {
    // Each field is one line of the file, so a line break inside the path or the description would
    // shift every field after it; either one gives an empty text.
    if (picturePath.find_first_of("\r\n") != std::string::npos ||
        description.find_first_of("\r\n") != std::string::npos) {
        return {};
    }
    return picturePath + "\r\n" + SettingsNumber(size.first) + "\r\n" +
           SettingsNumber(size.second) + "\r\n" + description + "\r\n" + picturePath + "\r\n";
}

bool AddCatalogueEntry(RegistryStore& store, const std::string& id, const std::string& text) {
    const std::unique_ptr<RegistryKeyView> key = store.OpenKey(kRegistryKeyPath, true);
    if (!key || !key->WriteString(id, text)) {
        return false;
    }
    std::vector<std::string> removed = RemovedIds(*key);
    // The record is rewritten only when the id was on it; erase takes out duplicates as well.
    if (std::erase(removed, id) > 0) {
        return WriteRemovedIds(*key, removed);
    }
    return true;
}

bool RemoveCatalogueEntry(RegistryStore& store, const std::string& id) {
    const std::unique_ptr<RegistryKeyView> key = store.OpenKey(kRegistryKeyPath, false);
    // Entries without an "id:" field have an empty Id, so an empty id would match and delete all
    // of them.
    if (!key || id.empty()) {
        return false;
    }
    bool found = false;
    // The names are a list of their own, returned by value, so deleting values inside the loop
    // does not disturb the iteration. The id is compared with the parsed entry because a value's
    // name need not equal its entry's id.
    for (const std::string& name : key->ValueNames()) {
        const std::optional<CatalogueEntry> entry = EntryOfValue(*key, name);
        if (entry && entry->Id == id) {
            if (!key->DeleteValue(name)) {
                return false;
            }
            found = true;
        }
    }
    if (!found) {
        return false;
    }
    std::vector<std::string> removed = RemovedIds(*key);
    if (std::find(removed.begin(), removed.end(), id) == removed.end()) {
        removed.push_back(id);
    }
    return WriteRemovedIds(*key, removed);
}

}  // namespace tesmo
