// A catalogue entry's registry text; and the picture entry the objects menu
// writes must read back with the name, id and folder it was given.

#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "host/scene/catalogue/catalogue_edit.h"
#include "host/scene/catalogue/catalogue_entry.h"

using namespace tesmo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const CatalogueEntry entry = ParseCatalogueEntry(text);
    fuzz::Require(entry.Dir.empty() || entry.Dir.back() == '/', "a folder ends in /");
    for (const std::string* field : {&entry.Parameters, &entry.Picture, &entry.Sound, &entry.Id}) {
        fuzz::Require(field->size() <= kMaxFieldValue, "a key field keeps at most its limit");
    }
    (void)entry.Caption();

    // The input as a picture file path: its entry name holds no field
    // separator, so the written entry reads back whole.
    const std::string name = PictureEntryName(text);
    fuzz::Require(name.find('|') == std::string::npos, "a picture entry name has no |");
    if (name.size() <= kMaxFieldValue) {
        const CatalogueEntry picture =
            ParseCatalogueEntry(PictureEntryText(name, PictureEntryId(7), "t.bmp", "/p/"));
        fuzz::Require(picture.Name == name, "a picture entry keeps its name");
        fuzz::Require(picture.Id == "PICT-7", "a picture entry keeps its id");
        fuzz::Require(picture.Dir == "/p/" && picture.Run == "tesob",
                      "a picture entry keeps its folder and program");
    }
    return 0;
}
