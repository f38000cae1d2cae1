#include "runner/things/desktop_thing.h"

#include <utility>

#include "runner/things/desktop/desktop_ring.h"

namespace tesmo::runner {

namespace {

using protocol::PropertyCode;

// Part kinds the host makes: an empty holder that turns its children, and a plane.
constexpr std::int32_t kHolderPart = 21;
constexpr std::int32_t kPlanePart = 7;
constexpr std::int32_t kWhite = 16777215;
// The back card stands just behind the front one, facing the other way.
// Planes are drawn from both sides, so whichever card is nearer the eye is
// the one seen: the back card must lie behind the front card's face, or each
// side would show the other card's picture from behind, mirrored.
constexpr float kBackCardOffset = 0.01F;
// The ring is grown as the shipped models are, so it fills the area's
// default view and the names on the cards can be read.
constexpr float kRingScale = 2.5F;

}  // namespace

DesktopThing::DesktopThing(ThingServices services) : services_(std::move(services)) {}

void DesktopThing::PartListArrived(ThingLink& link, std::string_view partList) {
    DesktopThingBase::PartListArrived(link, partList);
    if (!icons_.empty()) {
        return;
    }
    const std::string folder = services_.DesktopFolder() + "/";
    const std::vector<std::string> entries = DesktopEntries(folder);
    const int count = static_cast<int>(entries.size());
    for (int number = 1; number <= count; ++number) {
        Icon icon;
        icon.Holder = link.Host().CreatePart(link.Object(), kHolderPart);
        icon.Front = link.Host().CreatePart(link.Object(), kPlanePart);
        icon.Back = link.Host().CreatePart(link.Object(), kPlanePart);
        if (icon.Holder == 0 || icon.Front == 0 || icon.Back == 0) {
            // The host's part list is full.
            return;
        }
        link.Host().ReparentPart(link.Object(), icon.Front, icon.Holder);
        link.Host().ReparentPart(link.Object(), icon.Back, icon.Holder);
        const std::string& name = entries[static_cast<std::size_t>(number - 1)];
        icon.Path = folder + name;
        PaintCard(link, icon.Front, icon.Path, name);
        PaintCard(link, icon.Back, icon.Path, name);
        link.SetNumber(icon.Holder, PropertyCode::TurnAngle, IconTurnDegrees(number, count));
        for (const PropertyCode scale :
             {PropertyCode::ScaleX, PropertyCode::ScaleY, PropertyCode::ScaleZ}) {
            link.SetNumber(icon.Holder, scale, kRingScale);
        }
        // A plane faces along its holder's z axis: standing out along that
        // axis, the card faces away from the ring's centre, so the ring reads
        // from outside, and a card on the far side shows its back card.
        const float radius = IconRingRadius(services_.CoinFlip());
        link.SetNumber(icon.Front, PropertyCode::PositionZ, radius);
        link.SetNumber(icon.Back, PropertyCode::PositionZ, radius - kBackCardOffset);
        link.SetNumber(icon.Back, PropertyCode::TurnAngle, 180.0F);
        icons_.push_back(std::move(icon));
    }
}

void DesktopThing::PaintCard(ThingLink& link, std::int32_t card, const std::string& path,
                             const std::string& name) {
    link.SetText(card, PropertyCode::FileIcon, path);
    link.SetText(card, PropertyCode::HintText, IconHintText(name));
    link.SetPartColour(card, kWhite);
}

void DesktopThing::PartDoubleClicked(ThingLink&, std::int32_t part) {
    if (part == 0) {
        return;
    }
    for (const Icon& icon : icons_) {
        if (part == icon.Front || part == icon.Back) {
            services_.OpenWithShell(icon.Path);
            return;
        }
    }
}

}  // namespace tesmo::runner
