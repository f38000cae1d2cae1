// The configuration dialog's link to the host: what its settings do to the
// area windows, and the notices that carry a thing's options and the skin
// name back to the object whose settings page it shows.

#include <QDir>

#include <string>

#include "host/area/area_window.h"
#include "host/area/demo_mode.h"
#include "host/area/window_manager_hints.h"
#include "host/config/configuration_dialog.h"
#include "host/context/host_context.h"
#include "host/control/control_window.h"
#include "shared/protocol/exchange_block.h"
#include "shared/protocol/message_codes.h"
#include "shared/protocol/packed_param.h"

namespace tesmo {

// The dialog is built on the first call and kept, so its hooks are built just once. Each later
// call hands back the same dialog.
ConfigurationDialog& ControlWindow::Configuration() {
    if (!configuration_) {
        configuration_ = std::make_unique<ConfigurationDialog>(host_.settings, ConfigurationLink());
        ApplyWindowManagerHints(*configuration_, WindowRole::Dialog);
        // Set along with the dialog, so an object switch made before then finds the function unset
        // and has nothing to close.
        closeConfiguration = [this] { configuration_->CloseDialog(); };
    }
    return *configuration_;
}

void ControlWindow::ShowConfiguration() {
    Configuration().ShowFor();
}

// The owner is looked up once and used twice: its identity is kept for later notices, its present
// numbers go to the dialog.
void ControlWindow::ShowSettingsPage(const std::string& page) {
    const ObjectAndPart owner = commands_->SettingsOwner();
    const ObjectRecord* object = host_.objects.ObjectAt(owner.object);
    // The owner is remembered by its thing and instance, not by its number:
    // numbers move down when objects before it go.
    settingsOwner_ = {};
    // An owner number that leads to no object leaves the record cleared. Its Window of 0 then
    // makes later notices go nowhere.
    if (object != nullptr) {
        settingsOwner_ = {object->ThingWindow, object->InstanceId, owner.part};
    }
    Configuration().ShowSettingsPage(owner.object, owner.part, page);
}

// Finds the owner again by walking the table. If it was object 3 when its page opened and object 1
// has since gone, the match is now at 2. Window and instance must both match, so another object of
// the same thing window is not taken for it.
int ControlWindow::SettingsOwnerNumber() const {
    if (settingsOwner_.Window == 0) {
        return 0;
    }
    for (int n = 1; n <= host_.objects.ObjectCount(); ++n) {
        const ObjectRecord* object = host_.objects.ObjectAt(n);
        if (object->ThingWindow == settingsOwner_.Window &&
            object->InstanceId == settingsOwner_.InstanceId) {
            return n;
        }
    }
    return 0;
}

// Looks the owner up anew for each notice. The early return relies on ObjectAt answering null for
// number 0.
void ControlWindow::TellSettingsOwner(protocol::HostNotice notice, const std::string& text) {
    const int n = SettingsOwnerNumber();
    ObjectRecord* object = host_.objects.ObjectAt(n);
    if (object == nullptr) {
        return;  // gone since its page was shown: nobody else gets its options
    }
    host_.objects.Notify(
        object->ThingWindow, protocol::CodeValue(notice),
        protocol::PackParam(static_cast<std::uint32_t>(n),
                            static_cast<std::uint32_t>(settingsOwner_.Param)),
        [object, text] {
            // A smaller exchange block is left unwritten, but the notice itself is still handed to
            // Notify.
            if (object->ExchangeSize >= protocol::kExchangeBlockSize) {
                protocol::WriteCText(
                    protocol::BlockAt(reinterpret_cast<std::uint8_t*>(object->ExchangeView)), text);
            }
        });
}

ConfigurationHooks ControlWindow::ConfigurationLink() {
    ConfigurationHooks hooks;
    hooks.setAutoHide = [this](int, bool) { menus_.ApplyPanelFlags(); };
    hooks.setDemoObjectTimer = [this](int) {
        if (AreaWindow* area = CurrentArea()) {
            area->Demo().ApplyObjectInterval();
        }
    };
    hooks.applyBackgroundTexture = [this](const std::string& texture) {
        if (AreaWindow* area = CurrentArea()) {
            area->ApplyBackgroundTexture(texture);
        }
    };
    // The shape and its body change in the current area window only, while the background colour
    // goes to every window. The shape is passed as decimal text, so a setting of 2 becomes "2".
    hooks.applyBackgroundColourAndShape = [this] {
        if (AreaWindow* area = CurrentArea()) {
            area->ChooseBackgroundShape(std::to_string(host_.settings.BackgroundShape));
            area->ColourBackgroundBody();
        }
        for (const auto& area : areas_) {
            area->ApplyBackgroundColour();
        }
    };
    hooks.applySkin = [this](const std::string& name) {
        if (AreaWindow* area = CurrentArea()) {
            area->ChangeSkin(name);
        }
        if (host_.objects.ObjectCount() > 0) {
            TellSettingsOwner(protocol::HostNotice::SkinChanged, name);
        }
    };
    // The flag is stored on the window first, because ManageStayOnTop takes no argument that would
    // tell it the new state.
    hooks.setAlwaysOnTop = [this](bool onTop) {
        if (AreaWindow* area = CurrentArea()) {
            area->AlwaysOnTop = onTop;
            area->ManageStayOnTop();
        }
    };
    // Without a current window the answer is false.
    hooks.alwaysOnTop = [this] {
        const AreaWindow* area = CurrentArea();
        return area != nullptr && area->AlwaysOnTop;
    };
    hooks.anyObjectLoaded = [this] { return host_.objects.ObjectCount() > 0; };
    // The two numbers the dialog passes are ignored: they may be out of date, and
    // TellSettingsOwner finds the present one itself.
    hooks.sendSettingsApplied = [this](int, int, const std::string& values) {
        TellSettingsOwner(protocol::HostNotice::SettingsApplied, values);
    };
    hooks.chooseColour = choosers.chooseColour;
    hooks.chooseFile = choosers.chooseFile;
    hooks.choosePicture = choosers.choosePicture;
    // The folder is read at each call, so a skin added while the host runs is listed too. UserDir
    // has to end with a separator, as "skins" is appended directly.
    hooks.listSkins = [this] {
        return QDir(QString::fromStdString(host_.UserDir() + "skins"))
            .entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    };
    return hooks;
}

}  // namespace tesmo
