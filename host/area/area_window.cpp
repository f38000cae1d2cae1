/*
 * Ties one area window together: it creates the 3D view, the floating controls and the helpers for
 * input, placement, skin, background and demo, and passes events between them. Most work is
 * delegated; what stays here is the order of things. The constructor builds the helpers, the first
 * resize lays out and dresses the controls, the first show sets the background colour, and the
 * first paint starts the slower work and shows the bars. The bars_ flags and layout_ are the
 * shared state that later layouts and hooks use.
 */
#include "host/area/area_window.h"

#include <QCloseEvent>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>

#include <algorithm>
#include <cstdio>
#include <optional>

#include "host/area/area_background.h"
#include "host/area/area_bars.h"
#include "host/area/area_colours.h"
#include "host/area/area_controls.h"
#include "host/area/area_endpoint.h"
#include "host/area/area_knobs.h"
#include "host/area/area_placement.h"
#include "host/area/area_skin.h"
#include "host/area/area_things.h"
#include "host/area/built_in_skins.h"
#include "host/area/demo_mode.h"
#include "host/area/frame_reports.h"
#include "host/area/object_tiles_box.h"
#include "host/area/pointer_watch.h"
#include "host/area/view_event_routing.h"
#include "host/area/window_manager_hints.h"
#include "host/context/host_context.h"
#include "host/start/settings.h"
#include "platform/tick.h"
#include "scene3d/gl/scene_view.h"
#include "shared/protocol/endpoint_names.h"

namespace tesmo {
namespace {

// The built-in skins are made at the latest this long after the first paint.
constexpr int kSkinsLatestMs = 3000;

}  // namespace

// The host and the double-click detector are dereferenced here, so both must be set in services.
// The hooks capture this and look up helpers such as demo_ and knobs_ when they are called, so
// they can be handed out before those helpers exist but must not be called until then.
AreaWindow::AreaWindow(AreaWindowServices services, int areaIndex)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      services_(std::move(services)),
      areaIndex_(areaIndex) {
    // The protocol's title is passed with its length, so it does not need to end in a null
    // character.
    setWindowTitle(areaIndex_ == 1 ? QString::fromLatin1(protocol::kAreaWindowTitle.data(),
                                                         protocol::kAreaWindowTitle.size())
                                   : QString("Tesmo"));
    ApplyWindowManagerHints(*this, WindowRole::Area);
    setMinimumSize(kAreaMinimumSide, kAreaMinimumSide);
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    // Tracking delivers move events with no button held, for the window here and for the view
    // below.
    setMouseTracking(true);

    // The view is made first, so everything made after it floats over it.
    view_ = new scene3d::SceneView(this);
    view_->SetScene(&scene_.scene);
    view_->SetCamera(scene_.camera);
    view_->setMouseTracking(true);
    view_->setFocusPolicy(Qt::NoFocus);
    view_->installEventFilter(this);
    ApplyBackgroundColour();

    ViewInputHooks hooks;
    hooks.pick = [this](QPoint p) { return view_->PickAt(p).node; };
    hooks.stopDemo = [this] { return demo_->StopByPress(); };
    hooks.makeCurrentArea = [this] { services_.host->objects.CurrentArea = areaIndex_; };
    hooks.openAreaMenu = [this](QPoint p) { OpenAreaMenu(view_->mapToGlobal(p) + QPoint(1, 1)); };
    hooks.setCursor = [this](ViewCursor c) { view_->setCursor(CursorShapeOf(c)); };
    input_ = std::make_unique<ViewInput>(*services_.host, *scene_.camera, *services_.doubleClicks,
                                         std::move(hooks));

    Settings& settings = services_.host->settings;
    PointerWatchHooks pointerHooks;
    pointerHooks.pointerPosition = [this] { return PointerPosition(); };
    pointerHooks.knobDrag = [this] { return knobs_->DragKind(); };
    // The chosen flags are stored as well as applied, because LayOut applies them again after each
    // resize.
    pointerHooks.showBars = [this](const BarsShown& bars) {
        bars_ = bars;
        ApplyBars();
    };
    pointer_ = std::make_unique<PointerWatch>(*this, *input_, settings, std::move(pointerHooks));

    controls_ = std::make_unique<AreaControls>(
        *this, FromWindowsColour(static_cast<std::uint32_t>(settings.BackgroundColour)));
    cover_ = std::make_unique<LoadingCover>(*this, this);
    controls_->InstallEventFilter(this);
    // The skin is owned by the window as a QObject child, unlike the helpers held in unique_ptr.
    // It looks for the controls at its first Build, so they only have to exist by then.
    skin_ = new AreaSkin(*this);
    placement_ = std::make_unique<AreaPlacement>(*this, *services_.doubleClicks);
    knobs_ = std::make_unique<AreaKnobs>(*controls_, layout_, scene_, *services_.doubleClicks);
    HookUpControls();

    AreaBackgroundHooks backgroundHooks;
    backgroundHooks.resolvePictureName = services_.resolvePictureName;
    backgroundHooks.backgroundColourChanged = [this] { ApplyBackgroundColour(); };
    background_ = std::make_unique<AreaBackground>(settings, scene_, services_.startFlags,
                                                   std::move(backgroundHooks));

    DemoModeHooks demoHooks;
    demoHooks.switchObject = [this](int index) {
        if (services_.switchObject) {
            services_.switchObject(*this, index);
        }
    };
    demo_ = std::make_unique<DemoMode>(*services_.host, scene_, *this, areaIndex_,
                                       std::move(demoHooks));
    // The demo button stays down while the demo runs, however it started or stopped.
    controls_->demoButton->setCheckable(true);
    // QAbstractButton::setChecked emits toggled but not clicked, so following the demo does not
    // run DemoClicked again. The toggled signal also latches the skin's picture of this button.
    connect(demo_.get(), &DemoMode::RunningChanged, controls_->demoButton,
            &QAbstractButton::setChecked);

    // The frame reports and the endpoint belong to the first area alone.
    if (areaIndex_ == 1) {
        ReportFramesWhenAsked(*view_, this);
        endpoint_ = OpenAreaEndpoint(*this);
    }
}

// Defined here, where the helper types are complete, because unique_ptr needs that to delete them.
AreaWindow::~AreaWindow() = default;

// Needs controls_ to exist already. The other helpers are reached through this when an event
// arrives.
void AreaWindow::HookUpControls() {
    AreaControls& c = *controls_;
    connect(c.demoButton, &QPushButton::clicked, this, &AreaWindow::DemoClicked);
    connect(c.settingsButton, &QPushButton::clicked, this, &AreaWindow::SettingsClicked);
    connect(c.closeButton, &QPushButton::clicked, this, &AreaWindow::CloseClicked);
    connect(c.questionButton, &QPushButton::clicked, this, [this] {
        if (services_.openInformationMenu) {
            services_.openInformationMenu(PointerPosition());
        }
    });

    PointerHandlers caption;
    caption.press = [this](QMouseEvent& e) {
        // The right button opens the menu and returns early, so it never starts a move.
        if (e.button() == Qt::RightButton) {
            OpenAreaMenu(e.globalPosition().toPoint());
            return;
        }
        placement_->CaptionPress(e, Now());
    };
    caption.move = [this](QMouseEvent& e) { placement_->MoveDrag(e); };
    caption.release = [this](QMouseEvent&) { placement_->EndDrag(); };
    // The three widgets get copies of the same handlers, so a drag behaves alike wherever on the
    // caption it starts.
    c.captionBar->handlers = caption;
    c.dragHandle->handlers = caption;
    c.title->handlers = caption;

    connect(c.tilesBox, &ObjectTilesBox::TileClicked, this, [this](int number) {
        services_.host->objects.CurrentArea = areaIndex_;
        // The demo switches objects through the same service, so it is stopped before the user's
        // choice is carried out.
        demo_->StopQuietly();
        if (services_.switchObject) {
            services_.switchObject(*this, number);
        }
    });

    // The knob is captured by value because the handlers outlive this call.
    auto knobHandlers = [this](AreaKnobs::Knob knob) {
        PointerHandlers h;
        h.press = [this, knob](QMouseEvent& e) { knobs_->Press(knob, e, Now()); };
        h.move = [this, knob](QMouseEvent& e) { knobs_->Move(knob, e); };
        h.release = [this](QMouseEvent&) { knobs_->Release(); };
        return h;
    };
    c.zoomKnob->handlers = knobHandlers(AreaKnobs::Knob::Zoom);
    c.verticalRotateKnob->handlers = knobHandlers(AreaKnobs::Knob::VerticalRotate);
    c.horizontalRotateKnob->handlers = knobHandlers(AreaKnobs::Knob::HorizontalRotate);

    for (PointerLabel* handle : {c.bottomRightHandle, c.bottomLeftHandle}) {
        // Both corners share press and release; only the drag has to know which edge moves, and
        // that is settled once here.
        const bool fromLeft = handle == c.bottomLeftHandle;
        PointerHandlers h;
        h.press = [this](QMouseEvent& e) { placement_->ResizePress(e); };
        h.move = [this, fromLeft](QMouseEvent& e) { placement_->ResizeDrag(e, fromLeft); };
        h.release = [this](QMouseEvent&) { placement_->EndDrag(); };
        handle->handlers = h;
    }
}

void AreaWindow::OpenAreaMenu(QPoint screenPoint) {
    if (services_.openAreaMenu) {
        services_.openAreaMenu(*this, screenPoint);
    }
}

// A pointerPosition service, when set, replaces the real cursor for the pointer watch and the
// information menu.
QPoint AreaWindow::PointerPosition() const {
    return services_.pointerPosition ? services_.pointerPosition() : QCursor::pos();
}

// The caption, the knobs and the view all take their times from here, so the double-click detector
// they share compares readings of one clock.
std::uint32_t AreaWindow::Now() const {
    return platform::TickCount();
}

int AreaWindow::Zone() const {
    return pointer_->Zone();
}

bool AreaWindow::PointerTimerActive() const {
    return pointer_->Active();
}

ObjectTilesBox& AreaWindow::ObjectTiles() {
    return *controls_->tilesBox;
}

void AreaWindow::RebuildObjectTiles() {
    controls_->tilesBox->Rebuild(services_.host->catalogue, services_.host->Folders());
}

void AreaWindow::ChooseBackgroundShape(const std::string& text) {
    background_->ChooseShape(text);
}

void AreaWindow::ApplyBackgroundTexture(const std::string& text) {
    background_->ApplyPicture(text);
}

void AreaWindow::ColourBackgroundBody() {
    background_->ApplyColour();
}

// Puts the settings' colour in three places that must agree: the view's background, the window's
// palette and the corners of the controls. Call it after each change of the setting.
void AreaWindow::ApplyBackgroundColour() {
    const auto value = static_cast<std::uint32_t>(services_.host->settings.BackgroundColour);
    scene3d::ViewSettings settings = view_->Settings();
    settings.background = scene3d::Colour::FromBgr(value);
    view_->SetSettings(settings);
    const QColor colour = FromWindowsColour(value);
    QPalette p = palette();
    p.setColor(QPalette::Window, colour);
    setPalette(p);
    // The constructor calls this once before the controls are made; they are given the colour when
    // they are created.
    if (controls_) {
        controls_->SetCornerColour(colour);
    }
}

// Place works out the view's rectangle, and the view, the loading cover and the camera then all
// follow it, so the order matters. A view 1200 wide gives a focal length of 150. The bars come
// last, once everything has its position.
void AreaWindow::LayOut() {
    placement_->Resized();
    layout_ = controls_->Place(size());
    view_->setGeometry(layout_.view);
    cover_->Place(layout_.view);
    scene_.FitCameraToView(layout_.view.size());
    ApplyBars();
}

void AreaWindow::ApplyBars() {
    controls_->Show(bars_);
    // Showing bars can change what lies on top, so the loading cover is raised again after them.
    cover_->Raise();
}

// Kind 1 is the caption, 2 the objects bar with the right one, 3 the side and bottom bars with
// both resize corners. Another kind changes nothing.
void AreaWindow::ShowPanel(int kind, bool visible) {
    switch (kind) {
        case 1:
            bars_.caption = visible;
            break;
        case 2:
            bars_.objects = visible;
            bars_.right = visible;
            break;
        case 3:
            bars_.side = bars_.bottom = visible;
            bars_.bottomRightCorner = bars_.bottomLeftCorner = visible;
            break;
        default:
            return;
    }
    ApplyBars();
}

void AreaWindow::ShowAllPanels(bool visible) {
    // One value for each of the seven flags that ShowPanel sets; a flag added to BarsShown needs
    // its value here too.
    bars_ = BarsShown{visible, visible, visible, visible, visible, visible, visible};
    ApplyBars();
}

void AreaWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayOut();
    // Runs after LayOut, so the controls already have their places when the picture buttons copy
    // their geometry.
    if (firstResize_) {
        firstResize_ = false;
        // Painting the built-in skins takes a while: the first frame shows
        // the plain controls, and the skin follows right after it.
        skinsToMake_ = BuiltInSkinsToMake();
        // When there is nothing to paint the skin can go on at once; otherwise FirstPaint
        // schedules it.
        if (!skinsToMake_) {
            WearSkin();
        }
        RebuildObjectTiles();
    }
}

bool AreaWindow::BuiltInSkinsToMake() const {
    const Settings& settings = services_.host->settings;
    const bool chosenIsBuiltIn = std::find(kBuiltInSkinNames.begin(), kBuiltInSkinNames.end(),
                                           settings.SkinName) != kBuiltInSkinNames.end();
    // The normal face of the settings button stands for the whole folder: if it exists, the skin
    // counts as made. The file name is appended directly, so SkinDirFor has to return a path that
    // ends in a separator.
    const bool chosenMissing = !QFile::exists(QString::fromStdString(
        SkinDirFor(services_.host->UserDir(), settings.SkinName) + "kn_set.bmp"));
    // A first start makes them; later the chosen built-in skin is made again
    // only if its folder has gone.
    return services_.startFlags.FirstStart || services_.startFlags.FreshInstall ||
           (chosenIsBuiltIn && chosenMissing);
}

// FirstPaint schedules this twice, after the view's first frame and after kSkinsLatestMs. The flag
// lets whichever comes first do the work and turns the other into a no-op.
void AreaWindow::MakeBuiltInSkinsAndWearOne() {
    if (!skinsToMake_) {
        return;
    }
    // Cleared before the slow work, so a call that arrives meanwhile returns at once.
    skinsToMake_ = false;
    MakeMissingBuiltInSkins(QString::fromStdString(services_.host->UserDir() + "skins"));
    WearSkin();
}

void AreaWindow::WearSkin() {
    ApplySkin();
    // ApplySkin has just loaded fresh faces, so the hue is turned once from the files' colours.
    // The bars then take their colour again, this time from the shifted settings button.
    if (ButtonHue != 0) {
        skin_->ShiftHue(ButtonHue);
        RecolourBars();
    }
}

// Derives SkinDir from SkinName on each call, so changing the name and calling this is enough to
// switch skins.
void AreaWindow::ApplySkin() {
    Settings& settings = services_.host->settings;
    settings.SkinDir = SkinDirFor(services_.host->UserDir(), settings.SkinName);
    skin_->Build(QString::fromStdString(settings.SkinDir));
    RecolourBars();
}

void AreaWindow::RecolourBars() {
    // Without a skinned settings button there is no colour to take, and the bars keep the one they
    // have.
    if (const std::optional<QColor> colour = skin_->BarColour()) {
        controls_->SetBarColour(*colour);
    }
}

void AreaWindow::ChangeSkin(const std::string& name) {
    services_.host->settings.SkinName = name;
    ApplySkin();
    LayOut();
}

void AreaWindow::PlaceAtSavedFrame() {
    const Settings& settings = services_.host->settings;
    // Areas beyond the last saved window share its frame, and an index below 1 uses slot 1. The
    // slot can equal kSettingsWindows, so WindowRects needs one more entry than that.
    const int slot = std::clamp(areaIndex_, 1, kSettingsWindows);
    const WindowFrame frame = settings.WindowRects[static_cast<std::size_t>(slot)];
    placement_->PlaceAt(QRect(frame.left, frame.top, frame.width, frame.height));
}

void AreaWindow::ToggleFullScreen() {
    placement_->ToggleFullScreen();
}

bool AreaWindow::IsFullScreen() const {
    return placement_->IsFullScreen();
}

QRect AreaWindow::RestoreBounds() const {
    return placement_->RestoreBounds();
}

// A first start changes the stored setting to white, so the colour the constructor applied has to
// be applied again.
void AreaWindow::FirstShow() {
    if (services_.startFlags.FirstStart) {
        services_.host->settings.BackgroundColour = 0xFFFFFF;
    }
    ApplyBackgroundColour();
}

void AreaWindow::showEvent(QShowEvent* event) {
    if (firstShow_) {
        firstShow_ = false;
        FirstShow();
    }
    QWidget::showEvent(event);
    // A close-up window watches the pointer as soon as it is shown; other windows wait for the
    // pointer to enter.
    if (CloseUpMode) {
        pointer_->Start();
    }
    if (AlwaysOnTop) {
        raise();
        ManageStayOnTop();
    }
}

// Runs once, from inside the first paint. Anything slow or able to serve messages is therefore
// only scheduled here with timers, while the background and the bars are set directly.
void AreaWindow::FirstPaint() {
    Settings& settings = services_.host->settings;
    services_.host->objects.LoadArea = areaIndex_;
    if (skinsToMake_) {
        // After the view's first frame, so the painting does not hold it up;
        // a view that cannot draw gets its skin a little later all the same.
        connect(
            view_, &scene3d::SceneView::FramePainted, this,
            [this] { QTimer::singleShot(0, this, [this] { MakeBuiltInSkinsAndWearOne(); }); },
            Qt::SingleShotConnection);
        QTimer::singleShot(kSkinsLatestMs, this, [this] { MakeBuiltInSkinsAndWearOne(); });
    }
    ChooseBackgroundShape(std::to_string(settings.BackgroundShape));
    ColourBackgroundBody();
    if ((services_.startFlags.FirstStart || services_.startFlags.FreshInstall) &&
        services_.firstStart) {
        // The first-start work waits and serves messages; it runs from the
        // event loop, not inside this paint.
        QTimer::singleShot(0, this, [this] { services_.firstStart(*this); });
    }
    // A bar that the settings hide is left as it is, not switched off.
    if (!settings.HideScrollBars) {
        ShowPanel(3, true);
    }
    if (!settings.HideObjectsBar) {
        ShowPanel(2, true);
    }
    if (!settings.HideCaption) {
        ShowPanel(1, true);
    }
}

void AreaWindow::paintEvent(QPaintEvent* event) {
    if (firstPaint_) {
        // Cleared before the call, so a paint that happens during FirstPaint does not start it
        // again.
        firstPaint_ = false;
        FirstPaint();
    }
    QWidget::paintEvent(event);
    if (!IsFullScreen()) {
        QPainter painter(this);
        painter.setPen(FromWindowsColour(kFrameColour));
        // A one-pixel pen draws the right and bottom lines at x + width and y + height. Taking one
        // off keeps them inside: a window 800 wide is framed from column 0 to 799.
        painter.drawRect(0, 0, width() - 1, height() - 1);
    }
}

void AreaWindow::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    pointer_->Wake();
}

void AreaWindow::PointerTick() {
    pointer_->Tick();
}

void AreaWindow::PartHintChanged(const PartRecord& part) {
    pointer_->PartHintChanged(part);
}

void AreaWindow::keyPressEvent(QKeyEvent* event) {
    // Qt reports the main Return key and the keypad's Enter as different keys, so both are tested.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers().testFlag(Qt::AltModifier)) {
        ToggleFullScreen();
        event->accept();
        return;
    }
    // Escape leaves full screen; otherwise the things get it as a character
    // (the calculator clears), whatever text the keyboard gave the key.
    if (event->key() == Qt::Key_Escape && IsFullScreen()) {
        ToggleFullScreen();
        event->accept();
        return;
    }
    // Each character is sent as a single byte, hence Latin-1. Keys without text, such as the
    // arrows or Shift, give an empty array and go on to the base class.
    const QByteArray typed =
        event->key() == Qt::Key_Escape ? QByteArray(1, '\x1b') : event->text().toLatin1();
    if (typed.isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    SendTypedCharacters(services_.host->objects, areaIndex_, typed);
    event->accept();
}

// Also called from eventFilter with wheel events meant for child widgets, whose local positions
// are in other coordinates; the global position is right for all of them.
void AreaWindow::wheelEvent(QWheelEvent* event) {
    const int zone = pointer_->TakeZoneAt(event->globalPosition().toPoint());
    input_->Wheel(event->angleDelta().y(), WheelActionFor(zone, controls_->sideBar->isVisible(),
                                                          controls_->bottomBar->isVisible(),
                                                          controls_->objectsBar->isVisible()));
    event->accept();
}

// Closing a close-up window leaves the host running, while closing any other asks the host to
// close. The pointer watch stops first, and Closed is emitted last.
void AreaWindow::closeEvent(QCloseEvent* event) {
    pointer_->Stop();
    if (!CloseUpMode && services_.closeHost) {
        services_.closeHost(*this);
    }
    event->accept();
    emit Closed();
}

// Activation makes this the current area. Losing it sets the stay-on-top state again, and a
// close-up window then closes itself.
void AreaWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange) {
        return;
    }
    if (isActiveWindow()) {
        services_.host->objects.CurrentArea = areaIndex_;
        return;
    }
    ManageStayOnTop();
    if (CloseUpMode) {
        close();
    }
}

void AreaWindow::ManageStayOnTop() {
    SetStayOnTop(*this, AlwaysOnTop);
}

void AreaWindow::dragEnterEvent(QDragEnterEvent* event) {
    // Qt sends a drop only after the drag was accepted, so a drag without URLs never reaches
    // dropEvent.
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void AreaWindow::dropEvent(QDropEvent* event) {
    for (const QUrl& url : event->mimeData()->urls()) {
        setWindowTitle(url.toLocalFile());
    }
    event->acceptProposedAction();
}

// Sees the events of the view, the controls and the loading cover before they do. Returning true
// ends the delivery; what is not dealt with here goes to the base class.
bool AreaWindow::eventFilter(QObject* watched, QEvent* event) {
    // The wheel acts by the zone the pointer is in, whichever bar or view is
    // under it, so the window takes it from all of them.
    if (event->type() == QEvent::Wheel) {
        wheelEvent(static_cast<QWheelEvent*>(event));
        return true;
    }
    // Filtered events can come while the window is still being made: only
    // the helpers that exist by then are asked.
    if (watched == view_ && input_) {
        const bool handled = HandViewMouseEvent(*input_, *event, Now());
        // The hint is woken after the move has been handed to input_, so the watch starts from the
        // updated state.
        if (event->type() == QEvent::MouseMove) {
            pointer_->WakeForHint();
        }
        return handled;
    }
    // A press on the loading picture stops the demo and is swallowed, so nothing under the picture
    // reacts to it.
    if (cover_ && cover_->IsCover(watched) && event->type() == QEvent::MouseButtonPress) {
        demo_->StopByLoadingPicture();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void AreaWindow::ShowLoadingScreen(bool plain) {
    // A pixmap of zero width or height is null and cannot be filled, so a view not yet laid out
    // still gets one pixel.
    QPixmap picture(layout_.view.size().expandedTo(QSize(1, 1)));
    if (plain) {
        picture.fill(FromWindowsColour(
            static_cast<std::uint32_t>(services_.host->settings.BackgroundColour)));
    } else {
        // The frame is grabbed before the cover is shown, so the picture freezes what the view
        // draws at this moment.
        picture = QPixmap::fromImage(view_->GrabFrame());
    }
    cover_->Show(picture, layout_.view);
}

void AreaWindow::HideLoadingScreen() {
    cover_->Hide();
}

bool AreaWindow::LoadingScreenShown() const {
    return cover_->Shown();
}

// The window does not close itself here; the service decides what happens. Without a service the
// click does nothing.
void AreaWindow::CloseClicked() {
    if (services_.closeHost) {
        services_.closeHost(*this);
    }
}

void AreaWindow::SettingsClicked() {
    // Measurements of how soon the dialog shows read this line
    // (tools/measure-settings.sh).
    if (qEnvironmentVariableIsSet("TESMO_REPORT_FRAMES")) {
        std::fprintf(stderr, "tesmo: settings asked %u\n", platform::TickCount());
    }
    // The thing of the area's first object is asked first. The host's own configuration opens only
    // when the area shows no object and the service is set.
    if (!AskThingForSettings(services_.host->objects, areaIndex_) && services_.showConfiguration) {
        services_.showConfiguration(*this);
    }
}

void AreaWindow::DemoClicked() {
    // The click has already flipped the checkable button; when the demo starts or stops,
    // RunningChanged sets the button to match.
    demo_->Toggle();
}

}  // namespace tesmo
