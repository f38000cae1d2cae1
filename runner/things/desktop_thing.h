#pragma once
// The desktop: a ring of icon cards, one for each entry of the user's desktop
// folder, each showing the entry's icon and name on both faces; a double
// click on a card opens its entry. The cards are made once, when the thing
// is set up.

#include <cstdint>
#include <string>
#include <vector>

#include "runner/kind_things.h"
#include "runner/things/thing_services.h"

namespace tesmo::runner {

class DesktopThing : public DesktopThingBase {
public:
    explicit DesktopThing(ThingServices services);

    void PartListArrived(ThingLink& link, std::string_view partList) override;
    void PartDoubleClicked(ThingLink& link, std::int32_t part) override;

    struct Icon {
        std::int32_t Holder = 0;
        std::int32_t Front = 0;
        std::int32_t Back = 0;
        std::string Path;
    };
    const std::vector<Icon>& Icons() const { return icons_; }

private:
    // One face of a card: the entry's icon and name on white.
    void PaintCard(ThingLink& link, std::int32_t card, const std::string& path,
                   const std::string& name);

    ThingServices services_;
    std::vector<Icon> icons_;
};

}  // namespace tesmo::runner
