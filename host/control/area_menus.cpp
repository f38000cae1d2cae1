/*
 * Builds the area window's popup menu and the information menu, and carries out what their items
 * ask for. Items look up the current area when they are triggered, not when the menu is built, and
 * do nothing if there is none. Panel items flip a flag in the shared settings and push the result
 * to all area windows. Items that change the objects bar write to the registry store first, then
 * have the control window reload the catalogue, since entry numbers are only good for the
 * catalogue as loaded.
 */
#include "host/control/area_menus.h"

#include <QFileDialog>
#include <QImage>
#include <QImageReader>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <cstdio>

#include "host/area/area_window.h"
#include "host/area/demo_mode.h"
#include "host/context/host_context.h"
#include "host/control/about_box.h"
#include "host/control/control_window.h"
#include "host/registry/platform_registry.h"
#include "host/scene/catalogue/catalogue_edit.h"
#include "platform/autostart.h"
#include "platform/message_box.h"
#include "platform/program_folders.h"
#include "platform/safe_file_write.h"

namespace tesmo {

namespace {

// Side of a tile thumbnail, as the shipped tile pictures.
constexpr int kThumbnailSide = 96;

// Every picture the host can put on a part, for the file dialog's filter.
QString PictureFilter() {
    // Formats come from the image plugins present at run time; png and bmp would give "Pictures
    // (*.png *.bmp)".
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        patterns << "*." + QString::fromLatin1(format);
    }
    return "Pictures (" + patterns.join(' ') + ")";
}

// The middle square of the picture, filling a tile; transparent parts on
// white, since tile pictures are bitmaps without transparency.
QImage Thumbnail(const QImage& picture) {
    // A 300 by 200 picture gives side 200 and is cut from x 50, y 0; that square is then scaled to
    // 96 by 96.
    const int side = std::min(picture.width(), picture.height());
    const QImage square =
        picture.copy((picture.width() - side) / 2, (picture.height() - side) / 2, side, side);
    QImage thumbnail(kThumbnailSide, kThumbnailSide, QImage::Format_RGB32);
    thumbnail.fill(Qt::white);
    QPainter painter(&thumbnail);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(thumbnail.rect(), square);
    return thumbnail;
}

void ShowError(const std::string& text) {
    platform::ShowMessageBox(text, "Error", platform::MessageBoxButtons::Ok,
                             platform::MessageBoxIcon::Error);
}

}  // namespace

AreaMenus::AreaMenus(ControlWindow& control, HostContext& host) : control_(control), host_(host) {}

AreaMenus::~AreaMenus() = default;

// Brings the derived AllPanelsHidden flag and every area window in line with the three hide flags,
// so it has to run after any of them changes. Areas count from 1, and the settings say "hide"
// where ShowPanel takes "show", hence the negations.
void AreaMenus::ApplyPanelFlags() {
    Settings& s = host_.settings;
    s.AllPanelsHidden = s.HideCaption && s.HideObjectsBar && s.HideScrollBars;
    for (int n = 1; n <= control_.AreaCount(); ++n) {
        AreaWindow* area = control_.Area(n);
        area->ShowPanel(1, !s.HideCaption);
        area->ShowPanel(2, !s.HideObjectsBar);
        area->ShowPanel(3, !s.HideScrollBars);
    }
}

// The kinds are the panel numbers ApplyPanelFlags passes to ShowPanel: 1 caption, 2 objects bar,
// and anything else falls to the scroll bars.
void AreaMenus::ToggleAutoHide(int kind) {
    Settings& s = host_.settings;
    bool* flag = kind == 1 ? &s.HideCaption : kind == 2 ? &s.HideObjectsBar : &s.HideScrollBars;
    *flag = !*flag;
    ApplyPanelFlags();
}

// Makes the area current before building the menu. The check marks and the object list are a
// snapshot of this moment, so the menu is built anew for each opening.
void AreaMenus::OpenAreaMenu(AreaWindow& area, QPoint screenPoint) {
    host_.objects.CurrentArea = area.AreaIndex();
    // Held in a member because popup returns at once and the menu must outlive this call;
    // assigning here deletes the menu of the previous opening.
    areaMenu_ = std::make_unique<QMenu>();
    QMenu& menu = *areaMenu_;
    menu.addAction("        Close Menu");
    connect(menu.addAction("Full screen"), &QAction::triggered, this, [this] {
        if (AreaWindow* a = control_.CurrentArea())
            a->ToggleFullScreen();
    });
    connect(menu.addAction("Minimize"), &QAction::triggered, this, [this] {
        for (int n = 1; n <= control_.AreaCount(); ++n) {
            control_.Area(n)->showMinimized();
        }
    });
    // The right press that opened the menu over the view has already stopped
    // the demo; the item goes by what the user saw before it.
    const bool demoSeenOn = area.Demo().On() || area.Input().PressStoppedDemo();
    QAction* demo = menu.addAction("Demo on/off");
    demo->setCheckable(true);
    demo->setChecked(demoSeenOn);
    // The wish is the opposite of what the user saw, and DemoClicked is called only if the demo is
    // not there yet. Seen on but already stopped by the press: false against false, nothing to do.
    // Seen off and still off: false against true, so it is clicked.
    connect(demo, &QAction::triggered, this, [this, demoSeenOn] {
        AreaWindow* a = control_.CurrentArea();
        if (a != nullptr && a->Demo().On() != !demoSeenOn) {
            a->DemoClicked();
        }
    });
    connect(menu.addAction("Settings"), &QAction::triggered, this, [this] {
        if (AreaWindow* a = control_.CurrentArea())
            a->SettingsClicked();
    });
    QMenu* information = menu.addMenu("Information");
    connect(information->addAction("About ..."), &QAction::triggered, this, &AreaMenus::ShowAbout);
    // One item per catalogue entry, as the tiles: built from the catalogue
    // as it is when the menu opens.
    QMenu* objectsMenu = menu.addMenu("Objects");
    // Catalogue numbers start at 1. The handler keeps the number by value, not the entry
    // reference, which belongs to the catalogue.
    for (int n = 1; n <= host_.catalogue.CatalogueCount(); ++n) {
        const CatalogueEntry& entry = *host_.catalogue.EntryAt(n);
        QAction* item = objectsMenu->addAction(QString::fromStdString(entry.Caption()));
        connect(item, &QAction::triggered, this, [this, n] {
            if (AreaWindow* a = control_.CurrentArea()) {
                a->Demo().StopQuietly();
                control_.SwitchObject(n);
            }
        });
    }
    objectsMenu->addSeparator();
    connect(objectsMenu->addAction(QStringLiteral("Add a picture\u2026")), &QAction::triggered,
            this, &AreaMenus::AddPicture);
    if (!HasDesktopEntry(host_.catalogue)) {
        connect(objectsMenu->addAction("Add the desktop ring"), &QAction::triggered, this,
                &AreaMenus::AddDesktopRing);
    }
    QAction* remove = objectsMenu->addAction("Remove from the objects bar");
    // An entry without an id is never the one shown.
    remove->setEnabled(!area.CurrentObjectName.empty() &&
                       host_.catalogue.FindById(area.CurrentObjectName) != 0);
    connect(remove, &QAction::triggered, this, &AreaMenus::RemoveShownObject);
    QMenu* panels = menu.addMenu("Show / hide panels");
    const Settings& s = host_.settings;
    const struct {
        const char* caption;
        bool checked;
        int kind;
    } items[] = {{"Auto hide caption", s.HideCaption, 1},
                 {"Auto hide objects bar", s.HideObjectsBar, 2},
                 {"Auto hide scroll bars", s.HideScrollBars, 3}};
    for (const auto& item : items) {
        QAction* action = panels->addAction(item.caption);
        action->setCheckable(true);
        action->setChecked(item.checked);
        // Copied out because the items array is gone by the time the action fires.
        const int kind = item.kind;
        connect(action, &QAction::triggered, this, [this, kind] { ToggleAutoHide(kind); });
    }
    QAction* autostart = menu.addAction("Start with the desktop");
    autostart->setCheckable(true);
    // Whether the autostart entry exists is the state itself; no setting mirrors it, so a change
    // made outside the host shows at the next opening.
    autostart->setChecked(platform::AutostartEntryExists(platform::UserConfigHome()));
    connect(autostart, &QAction::triggered, this, &AreaMenus::ToggleStartWithDesktop);
    connect(menu.addAction("Close Tesmo"), &QAction::triggered, this, [this] {
        if (AreaWindow* a = control_.CurrentArea())
            a->CloseClicked();
    });
    menu.popup(screenPoint);
}

// Looks for the entry again instead of relying on the check mark, then removes it if present or
// writes it if not. The entry starts "tesmo" from the Programs folder in force.
void AreaMenus::ToggleStartWithDesktop() {
    const std::string configHome = platform::UserConfigHome();
    std::string error;
    const bool done =
        platform::AutostartEntryExists(configHome)
            ? platform::RemoveAutostartEntry(configHome, &error)
            : platform::WriteAutostartEntry(configHome, host_.Folders().Programs + "tesmo", &error);
    if (!done) {
        ShowError(error);
    }
}

// Checks everything that can be checked before writing, and registers the entry last, so a failure
// on the way leaves no entry pointing at missing settings. The choosePicture hook, when set, takes
// the place of the file dialog.
void AreaMenus::AddPicture() {
    std::string picture;
    if (choosePicture) {
        picture = choosePicture();
    } else {
        picture = QFileDialog::getOpenFileName(control_.CurrentArea(), "Add a picture", QString(),
                                               PictureFilter())
                      .toStdString();
    }
    // An empty path means the dialog was cancelled, so it ends without a message.
    if (picture.empty()) {
        return;
    }
    QImageReader reader(QString::fromStdString(picture));
    const QImage image = reader.read();
    if (image.isNull()) {
        ShowError("The picture could not be read: " + picture);
        return;
    }
    // Tested before the id is picked, so a full bar leaves no files behind.
    if (host_.catalogue.CatalogueCount() >= kMaxCatalogueEntries) {
        ShowError("The objects bar is full.");
        return;
    }
    PlatformRegistryStore registry;
    const std::string id = PictureEntryId(NextFreePictureNumber(registry));
    // The thumbnail and the settings are the user's files; the entry names
    // the runner's folder, as the standard things do.
    const std::string dir = host_.UserDir();
    const std::string name = PictureEntryName(picture);
    // The host hands the thing this file when it starts the entry.
    const std::string settings =
        PictureSettingsText(picture, PicturePlaneSize(image.width(), image.height()), name);
    // Empty settings text counts as a failure too, and shares the message for a failed write.
    if (settings.empty() || !platform::ReplaceFileContent(dir + id + ".ini", settings)) {
        ShowError("The picture's settings could not be written to " + dir + id + ".ini");
        return;
    }
    const std::string thumbnail = id + ".bmp";
    // Failing to save the thumbnail does not stop the addition; the entry then names the stock
    // tile picture.
    const bool thumbnailWritten =
        Thumbnail(image).save(QString::fromStdString(dir + thumbnail), "BMP");
    // A view saved under this id belonged to an entry removed since.
    std::remove((dir + id + ".tmv").c_str());
    AddEntryAndShow(id,
                    PictureEntryText(name, id, thumbnailWritten ? thumbnail : kPictureTilePicture,
                                     host_.RunnerDir()));
}

// The menu leaves this item out when the entry exists; the test is repeated because the menu's
// answer dates from its opening.
void AreaMenus::AddDesktopRing() {
    if (HasDesktopEntry(host_.catalogue)) {
        return;
    }
    AddEntryAndShow(kDesktopEntryId, DesktopEntryText(host_.RunnerDir()));
}

// Stores the entry, reloads, and only then looks up its number, since the catalogue in memory does
// not know the id before the reload. FindById gives 0 for an unknown id; the entry then stays
// stored but is not switched to.
void AreaMenus::AddEntryAndShow(const std::string& id, const std::string& text) {
    PlatformRegistryStore registry;
    if (!AddCatalogueEntry(registry, id, text)) {
        ShowError("The objects bar could not be changed.");
        return;
    }
    control_.ReloadCatalogue();
    const int number = host_.catalogue.FindById(id);
    AreaWindow* area = control_.CurrentArea();
    if (number == 0 || area == nullptr) {
        return;
    }
    area->Demo().StopQuietly();
    control_.SwitchObject(number);
}

// Takes the shown object's id as a copy and uses the entry pointer only for the question, before
// the reload can replace the catalogue's entries. Nothing is written until the user agrees.
void AreaMenus::RemoveShownObject() {
    AreaWindow* area = control_.CurrentArea();
    if (area == nullptr) {
        return;
    }
    const std::string id = area->CurrentObjectName;
    const CatalogueEntry* entry = host_.catalogue.EntryAt(host_.catalogue.FindById(id));
    if (id.empty() || entry == nullptr) {
        return;
    }
    const std::string question = "Remove \"" + entry->Name + "\" from the objects bar?";
    // The confirm hook, when set, answers in place of the message box; closing the box without Yes
    // counts as no.
    const bool yes = confirm
                         ? confirm(question)
                         : QMessageBox::question(area, "Tesmo", QString::fromStdString(question)) ==
                               QMessageBox::Yes;
    if (!yes) {
        return;
    }
    PlatformRegistryStore registry;
    if (!RemoveCatalogueEntry(registry, id)) {
        ShowError("The objects bar could not be changed.");
    }
    // Runs after a failed removal as well, so the catalogue in memory is read afresh either way.
    control_.ReloadCatalogue();
}

// Like the area menu, this one is kept in a member so that it lives on after popup returns.
void AreaMenus::OpenInformationMenu(QPoint screenPoint) {
    informationMenu_ = std::make_unique<QMenu>();
    connect(informationMenu_->addAction("About ..."), &QAction::triggered, this,
            &AreaMenus::ShowAbout);
    informationMenu_->popup(screenPoint);
}

// The box is made at first use and kept; closing it only hides it, so later calls show the same
// one. It is shown without blocking, and raise brings it forward if it is already open behind
// other windows.
void AreaMenus::ShowAbout() {
    if (!about_) {
        about_ = std::make_unique<AboutBox>();
    }
    about_->show();
    about_->raise();
}

}  // namespace tesmo
