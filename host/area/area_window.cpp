#include "host/area/area_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyleHints>
#include <QUrl>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "host/area/area_bars.h"
#include "host/area/background_body.h"
#include "host/area/demo_mode.h"
#include "host/area/double_click.h"
#include "host/area/object_tiles_box.h"
#include "host/context/host_context.h"
#include "host/paint/overlay/text_overlay.h"
#include "host/protocol/texture_painting.h"
#include "platform/desktop.h"
#include "platform/tick.h"
#include "platform/window_messages.h"
#include "scene3d/camera_ops.h"
#include "scene3d/gl/scene_view.h"
#include "shared/protocol/endpoint_names.h"
#include "shared/protocol/exchange_block.h"
#include "shared/protocol/message_codes.h"
#include "shared/protocol/packed_param.h"
#include "shared/text/text_helpers.h"

namespace tesmo {

namespace {

// Windows colour values (red in the low byte) as Qt colours.
QColor FromWindowsColour(std::uint32_t value) {
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

// The bars' colour, the drag handle's and the 1-pixel frame's.
constexpr std::uint32_t kBarColour = 0xEC8B20;
constexpr std::uint32_t kDragHandleColour = 0xD69F85;
constexpr std::uint32_t kFrameColour = 0x400000;
// Wait before a resting pointer shows a part's hint.
constexpr std::uint32_t kHintDelayMs = 1000;
// Rest before a hovered bar shows; absence before a close-up window closes.
constexpr std::uint32_t kZoneRestMs = 100;
// Where a double click on a knob puts the camera.
const QVector3D kKnobResetPosition(10, 10, 10);
// Far point of the zoom knob, as a distance from the target.
constexpr float kZoomReference = 50.0F;

ViewButton ButtonOf(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return ViewButton::Left;
        case Qt::RightButton:
            return ViewButton::Right;
        default:
            return ViewButton::None;
    }
}

ViewModifiers ModifiersOf(Qt::KeyboardModifiers m) {
    return {m.testFlag(Qt::ShiftModifier), m.testFlag(Qt::ControlModifier),
            m.testFlag(Qt::AltModifier)};
}

Qt::CursorShape ShapeOf(ViewCursor cursor) {
    switch (cursor) {
        case ViewCursor::PointingHand:
            return Qt::PointingHandCursor;
        case ViewCursor::SizeAll:
            return Qt::SizeAllCursor;
        case ViewCursor::SplitVertical:
            return Qt::SplitVCursor;
        case ViewCursor::SplitHorizontal:
            return Qt::SplitHCursor;
        case ViewCursor::Default:
            break;
    }
    return Qt::ArrowCursor;
}

}  // namespace

AreaWindow::AreaWindow(AreaWindowServices services, int areaIndex)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      services_(std::move(services)),
      areaIndex_(areaIndex) {
    setWindowTitle(areaIndex_ == 1 ? QString::fromLatin1(protocol::kAreaWindowTitle.data(),
                                                         protocol::kAreaWindowTitle.size())
                                   : QString("Tesmo"));
    setMinimumSize(kAreaMinimumSide, kAreaMinimumSide);
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);

    view_ = new scene3d::SceneView(this);
    view_->SetScene(&scene_.scene);
    view_->SetCamera(scene_.camera);
    view_->setMouseTracking(true);
    view_->setFocusPolicy(Qt::NoFocus);
    view_->installEventFilter(this);
    ApplyBackgroundColour();

    ViewInputHooks hooks;
    hooks.pick = [this](QPoint p) { return view_->PickAt(p).node; };
    hooks.stopDemo = [this] { demo_->StopByPress(); };
    hooks.makeCurrentArea = [this] { services_.host->objects.CurrentArea = areaIndex_; };
    hooks.openAreaMenu = [this](QPoint p) {
        if (services_.openAreaMenu) {
            services_.openAreaMenu(*this, view_->mapToGlobal(p) + QPoint(1, 1));
        }
    };
    hooks.setCursor = [this](ViewCursor c) { view_->setCursor(ShapeOf(c)); };
    input_ = std::make_unique<ViewInput>(*services_.host, *scene_.camera, *services_.doubleClicks,
                                         std::move(hooks));

    partHint_ = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
    partHint_->setMargin(3);
    partHint_->setStyleSheet(
        "QLabel { background: #ffffe1; color: black; border: 1px solid gray; }");

    BuildBars();
    DemoModeHooks demoHooks;
    demoHooks.switchObject = [this](int index) {
        if (services_.switchObject) {
            services_.switchObject(*this, index);
        }
    };
    demo_ = std::make_unique<DemoMode>(*services_.host, scene_, *this, areaIndex_,
                                       std::move(demoHooks));
    zoneTimer_.setInterval(100);
    connect(&zoneTimer_, &QTimer::timeout, this, &AreaWindow::PointerTick);

    if (areaIndex_ == 1 && qEnvironmentVariableIsSet("TESMO_REPORT_FIRST_FRAME")) {
        // Start-up measurements wait for this line (tools/measure-start.sh).
        connect(
            view_, &scene3d::SceneView::FramePainted, this,
            [] {
                std::fputs("tesmo: first frame\n", stderr);
                std::fflush(stderr);
            },
            Qt::SingleShotConnection);
    }
    if (areaIndex_ == 1 && qEnvironmentVariableIsSet("TESMO_REPORT_FRAMES")) {
        // Frame-rate and object-switch measurements read these lines
        // (tools/measure-demo.sh).
        connect(view_, &scene3d::SceneView::FramePainted, this, [] {
            std::fprintf(stderr, "tesmo: frame %u\n", platform::TickCount());
            std::fflush(stderr);
        });
    }
    if (areaIndex_ == 1) {
        endpoint_ = platform::Endpoint::Open(
            protocol::kAreaWindowClass, protocol::kAreaWindowTitle,
            [this](const platform::Message& m) { return AnswerPlatformRequest(m); });
    }
}

AreaWindow::~AreaWindow() {
    delete partHint_;
}

void AreaWindow::RebuildObjectTiles() {
    tilesBox_->Rebuild(services_.host->catalogue);
}

void AreaWindow::ChooseBackgroundShape(const std::string& text) {
    Settings& settings = services_.host->settings;
    int shape = settings.BackgroundShape;
    if (ReadBackgroundShape(text, &shape)) {
        settings.BackgroundShape = shape;
    }
    ShowBackgroundBody(scene_, settings.BackgroundShape);
    ApplyBackgroundTexture(settings.BackgroundTexture);
}

void AreaWindow::ApplyBackgroundTexture(const std::string& text) {
    Settings& settings = services_.host->settings;
    const std::string path = services_.resolvePictureName ? services_.resolvePictureName(text) : "";
    const bool exists = !path.empty() && QFileInfo(QString::fromStdString(path)).isFile();
    if (!exists && UpperCaseText(text) == kWallpaperPictureName &&
        services_.startFlags.FirstStart) {
        settings.BackgroundColour = static_cast<std::int32_t>(platform::DesktopBackgroundColour());
        ApplyBackgroundColour();
    }
    // A picture that cannot be read leaves the body as it was.
    (void)CoverBackgroundBody(scene_, settings.BackgroundShape, exists ? path : "");
}

void AreaWindow::ColourBackgroundBody() {
    const Settings& settings = services_.host->settings;
    tesmo::ColourBackgroundBody(scene_, settings.BackgroundShape,
                                static_cast<std::uint32_t>(settings.BackgroundColour));
}

void AreaWindow::BuildBars() {
    const QColor bar = FromWindowsColour(kBarColour);
    captionBar_ = new PointerBar(this, palette().color(QPalette::Highlight));
    captionBar_->setToolTip("[double click to Full Screen]");
    dragHandle_ = new PointerLabel("drag", captionBar_);
    dragHandle_->setAutoFillBackground(true);
    QPalette handlePalette = dragHandle_->palette();
    handlePalette.setColor(QPalette::Window, FromWindowsColour(kDragHandleColour));
    dragHandle_->setPalette(handlePalette);
    dragHandle_->setToolTip("[drag] or [right mouse button for Menu] ");
    title_ = new PointerLabel("Tesmo", captionBar_);
    QFont titleFont("Arial", 12);
    titleFont.setBold(true);
    title_->setFont(titleFont);
    demoButton_ = new CaptionButton("demo", "demo on/off", captionBar_);
    settingsButton_ = new CaptionButton("settings", "settings", captionBar_);
    questionButton_ = new CaptionButton("?", "information", captionBar_);
    closeButton_ = new CaptionButton("X", "close", captionBar_);
    connect(demoButton_, &QPushButton::clicked, this, &AreaWindow::DemoClicked);
    connect(settingsButton_, &QPushButton::clicked, this, &AreaWindow::SettingsClicked);
    connect(closeButton_, &QPushButton::clicked, this, &AreaWindow::CloseClicked);
    connect(questionButton_, &QPushButton::clicked, this, [this] {
        if (services_.openInformationMenu) {
            services_.openInformationMenu(PointerPosition());
        }
    });

    PointerHandlers captionHandlers;
    captionHandlers.press = [this](QMouseEvent& e) { CaptionPress(e); };
    captionHandlers.move = [this](QMouseEvent& e) { WindowDragMove(e); };
    captionHandlers.release = [this](QMouseEvent& e) { EndDrag(e); };
    captionBar_->handlers = captionHandlers;
    dragHandle_->handlers = captionHandlers;
    title_->handlers = captionHandlers;

    objectsBar_ = new AreaBar(this, bar);
    objectsLabel_ = new QLabel("Objects", objectsBar_);
    objectsLabel_->setAlignment(Qt::AlignCenter);
    tilesBox_ = new ObjectTilesBox(objectsBar_);
    connect(tilesBox_, &ObjectTilesBox::TileClicked, this, [this](int number) {
        services_.host->objects.CurrentArea = areaIndex_;
        demo_->StopQuietly();
        if (services_.switchObject) {
            services_.switchObject(*this, number);
        }
    });
    rightBar_ = new AreaBar(this, bar);
    sideBar_ = new AreaBar(this, bar);
    zoomKnob_ = new PointerLabel("+", sideBar_);
    zoomKnob_->setToolTip("[zoom] or [DoubleClick to default size]");
    verticalRotateKnob_ = new PointerLabel("R", sideBar_);
    verticalRotateKnob_->setToolTip("rotate");
    bottomBar_ = new AreaBar(this, bar);
    horizontalRotateKnob_ = new PointerLabel("R", bottomBar_);
    horizontalRotateKnob_->setToolTip("rotate");
    for (PointerLabel* knob : {zoomKnob_, verticalRotateKnob_, horizontalRotateKnob_}) {
        knob->setFrameStyle(QFrame::Panel | QFrame::Raised);
        knob->setAutoFillBackground(true);
    }
    auto knobHandlers = [this](Knob knob) {
        PointerHandlers h;
        h.press = [this, knob](QMouseEvent& e) { KnobPress(knob, e); };
        h.move = [this, knob](QMouseEvent& e) { KnobMove(knob, e); };
        h.release = [this](QMouseEvent& e) { KnobRelease(e); };
        return h;
    };
    zoomKnob_->handlers = knobHandlers(Knob::Zoom);
    verticalRotateKnob_->handlers = knobHandlers(Knob::VerticalRotate);
    horizontalRotateKnob_->handlers = knobHandlers(Knob::HorizontalRotate);

    const QColor background =
        FromWindowsColour(static_cast<std::uint32_t>(services_.host->settings.BackgroundColour));
    bottomRightCorner_ = new AreaBar(this, background);
    bottomLeftCorner_ = new AreaBar(this, background);
    bottomRightHandle_ = new PointerLabel("", bottomRightCorner_);
    bottomLeftHandle_ = new PointerLabel("", bottomLeftCorner_);
    bottomRightCorner_->setCursor(Qt::SizeFDiagCursor);
    bottomLeftCorner_->setCursor(Qt::SizeBDiagCursor);
    for (PointerLabel* handle : {bottomRightHandle_, bottomLeftHandle_}) {
        handle->setToolTip("resize");
        handle->setFrameStyle(QFrame::Panel | QFrame::Raised);
        const bool fromLeft = handle == bottomLeftHandle_;
        PointerHandlers h;
        h.press = [this](QMouseEvent& e) {
            if (e.button() == Qt::LeftButton) {
                dragStart_ = e.globalPosition().toPoint();
                dragOrigin_ = geometry();
            }
        };
        h.move = [this, fromLeft](QMouseEvent& e) { ResizeMove(e, fromLeft); };
        h.release = [this](QMouseEvent& e) { EndDrag(e); };
        handle->handlers = h;
    }

    cover_ = new QLabel(this);
    cover_->setScaledContents(true);
    cover_->hide();
    cover_->installEventFilter(this);
    banner_ = new QLabel(this);
    banner_->setScaledContents(true);
    banner_->hide();
    for (QWidget* w :
         std::initializer_list<QWidget*>{captionBar_, objectsBar_, rightBar_, sideBar_, bottomBar_,
                                         bottomRightCorner_, bottomLeftCorner_}) {
        w->hide();
    }
    for (QWidget* w : std::initializer_list<QWidget*>{
             captionBar_, dragHandle_, title_, objectsBar_, objectsLabel_, rightBar_, sideBar_,
             zoomKnob_, verticalRotateKnob_, bottomBar_, horizontalRotateKnob_, bottomRightCorner_,
             bottomLeftCorner_, bottomRightHandle_, bottomLeftHandle_}) {
        w->installEventFilter(this);
    }
}

void AreaWindow::ApplyBackgroundColour() {
    scene3d::ViewSettings settings = view_->Settings();
    settings.background = scene3d::Colour::FromBgr(
        static_cast<std::uint32_t>(services_.host->settings.BackgroundColour));
    view_->SetSettings(settings);
    const QColor colour =
        FromWindowsColour(static_cast<std::uint32_t>(services_.host->settings.BackgroundColour));
    for (QWidget* w :
         std::initializer_list<QWidget*>{this, bottomRightCorner_, bottomLeftCorner_}) {
        if (w != nullptr) {
            QPalette p = w->palette();
            p.setColor(QPalette::Window, colour);
            w->setPalette(p);
        }
    }
}

QPoint AreaWindow::PointerPosition() const {
    return services_.pointerPosition ? services_.pointerPosition() : QCursor::pos();
}

std::uint32_t AreaWindow::Now() const {
    return platform::TickCount();
}

void AreaWindow::LayOut() {
    if (!fullScreen_) {
        restoreBounds_ = geometry();
    }
    AreaBarSizes sizes;
    sizes.titleWidth = title_->sizeHint().width();
    layout_ = LayOutArea(size(), sizes);
    view_->setGeometry(layout_.view);
    captionBar_->setGeometry(layout_.captionBar);
    dragHandle_->setGeometry(1, 1, sizes.dragHandleWidth, 20);
    closeButton_->setGeometry(layout_.closeButton);
    questionButton_->setGeometry(layout_.questionButton);
    settingsButton_->setGeometry(layout_.settingsButton);
    demoButton_->setGeometry(layout_.demoButton);
    title_->setGeometry(layout_.title);
    questionButton_->setVisible(layout_.questionShown);
    settingsButton_->setVisible(layout_.settingsShown);
    demoButton_->setVisible(layout_.demoShown);
    title_->setVisible(layout_.titleShown);
    objectsBar_->setGeometry(layout_.objectsBar);
    objectsLabel_->setGeometry(1, 1, layout_.objectsBar.width() - 2, 16);
    tilesBox_->setGeometry(1, 18, layout_.objectsBar.width() - 2,
                           std::max(0, layout_.objectsBar.height() - 19));
    rightBar_->setGeometry(layout_.rightBar);
    sideBar_->setGeometry(layout_.sideBar);
    zoomKnob_->setGeometry(layout_.zoomKnob.translated(layout_.zoomTrack.topLeft()));
    verticalRotateKnob_->setGeometry(
        layout_.verticalRotateKnob.translated(layout_.rotateTrack.topLeft()));
    bottomBar_->setGeometry(layout_.bottomBar);
    horizontalRotateKnob_->setGeometry(layout_.horizontalRotateKnob);
    bottomRightCorner_->setGeometry(layout_.bottomRightCorner);
    bottomLeftCorner_->setGeometry(layout_.bottomLeftCorner);
    bottomRightHandle_->setGeometry(1, 1, layout_.bottomRightCorner.width() - 2,
                                    layout_.bottomRightCorner.height() - 2);
    bottomLeftHandle_->setGeometry(1, 1, layout_.bottomLeftCorner.width() - 2,
                                   layout_.bottomLeftCorner.height() - 2);
    cover_->setGeometry(layout_.view);
    scene_.FitCameraToView(layout_.view.size());
    ApplyBars();
}

void AreaWindow::ApplyBars() {
    captionBar_->setVisible(bars_.caption);
    objectsBar_->setVisible(bars_.objects);
    rightBar_->setVisible(bars_.right);
    sideBar_->setVisible(bars_.side);
    bottomBar_->setVisible(bars_.bottom);
    bottomRightCorner_->setVisible(bars_.bottomRightCorner);
    bottomLeftCorner_->setVisible(bars_.bottomLeftCorner);
    // The side bar lies over the right bar; the corners over both.
    rightBar_->raise();
    sideBar_->raise();
    bottomBar_->raise();
    objectsBar_->raise();
    bottomRightCorner_->raise();
    bottomLeftCorner_->raise();
    captionBar_->raise();
    cover_->raise();
}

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
    bars_ = BarsShown{visible, visible, visible, visible, visible, visible, visible};
    ApplyBars();
}

void AreaWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayOut();
    if (firstResize_) {
        firstResize_ = false;
        RebuildObjectTiles();
    }
}

void AreaWindow::FirstShow() {
    if (services_.startFlags.FirstStart) {
        services_.host->settings.BackgroundColour = 0xFFFFFF;
    }
    ApplyBackgroundColour();
}

void AreaWindow::PlaceAtSavedFrame() {
    const Settings& settings = services_.host->settings;
    const int slot = std::clamp(areaIndex_, 1, kSettingsWindows);
    const WindowFrame frame = settings.WindowRects[static_cast<std::size_t>(slot)];
    QRect bounds(frame.left, frame.top, frame.width, frame.height);
    if (bounds.width() < kAreaMinimumSide || bounds.height() < kAreaMinimumSide) {
        bounds.setSize(QSize(300, 300));
    }
    // A frame on no screen that is present now (a monitor was unplugged) is
    // moved onto the primary screen.
    bool onAScreen = false;
    for (const QScreen* screen : QGuiApplication::screens()) {
        onAScreen = onAScreen || screen->geometry().intersects(bounds);
    }
    if (!onAScreen && QGuiApplication::primaryScreen() != nullptr) {
        bounds.moveCenter(QGuiApplication::primaryScreen()->availableGeometry().center());
    }
    setGeometry(bounds);
    restoreBounds_ = bounds;
}

void AreaWindow::showEvent(QShowEvent* event) {
    if (firstShow_) {
        firstShow_ = false;
        FirstShow();
    }
    QWidget::showEvent(event);
    if (CloseUpMode) {
        // It closes once the pointer has left it, wherever the pointer starts.
        zoneTimer_.start();
    }
    if (AlwaysOnTop) {
        raise();
        ManageStayOnTop();
    }
}

void AreaWindow::FirstPaint() {
    Settings& settings = services_.host->settings;
    services_.host->objects.LoadArea = areaIndex_;
    ChooseBackgroundShape(std::to_string(settings.BackgroundShape));
    ColourBackgroundBody();
    if ((services_.startFlags.FirstStart || services_.startFlags.FreshInstall) &&
        services_.firstStart) {
        // The first-start work waits and serves messages; it runs from the
        // event loop, not inside this paint.
        QTimer::singleShot(0, this, [this] { services_.firstStart(*this); });
    }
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
        firstPaint_ = false;
        FirstPaint();
    }
    QWidget::paintEvent(event);
    if (!fullScreen_) {
        QPainter painter(this);
        painter.setPen(FromWindowsColour(kFrameColour));
        painter.drawRect(0, 0, width() - 1, height() - 1);
    }
}

void AreaWindow::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    if (!zoneTimer_.isActive()) {
        zoneTimer_.start();
    }
}

void AreaWindow::UpdatePartHint() {
    if (input_->HideHintRequest) {
        partHint_->hide();
        input_->HideHintRequest = false;
        input_->PartHint.clear();
        input_->HintedPart = nullptr;
        return;
    }
    if (!input_->PartHint.empty() && Now() - input_->LastMoveTick > kHintDelayMs) {
        partHint_->setText(QString::fromLocal8Bit(input_->PartHint.c_str()));
        partHint_->adjustSize();
        partHint_->move(PointerPosition() + QPoint(0, 20));
        partHint_->show();
    }
}

void AreaWindow::PartHintChanged(const PartRecord& part) {
    if (input_->HintedPart != &part || part.HintText.empty()) {
        return;
    }
    input_->PartHint = part.HintText;
    if (partHint_->isVisible()) {
        partHint_->setText(QString::fromLocal8Bit(part.HintText.c_str()));
        partHint_->adjustSize();
        partHint_->repaint();
    }
}

void AreaWindow::PointerTick() {
    UpdatePartHint();
    const QPoint pointer = PointerPosition();
    zone_ = PointerZoneAt(geometry(), layout_.objectsBar, pointer);
    // Off the view a part hint that shows or waits to show goes.
    // (The widget lookup asks the display server, so it comes last.)
    if ((partHint_->isVisible() || !input_->PartHint.empty()) &&
        QApplication::widgetAt(pointer) != view_) {
        input_->HideHintRequest = true;
    }
    const std::uint32_t now = Now();
    if (zone_ != previousZone_) {
        previousZone_ = zone_;
        zoneSince_ = now;
    }
    const Settings& settings = services_.host->settings;
    const AutoHide autoHide{settings.HideCaption, settings.HideObjectsBar, settings.HideScrollBars};
    const BarsShown updated =
        UpdateBars(bars_, autoHide, zone_, knobDrag_, now - zoneSince_ > kZoneRestMs,
                   input_->ButtonInView() != ViewButton::None, size());
    if (!(updated == bars_)) {
        bars_ = updated;
        ApplyBars();
    }
    if (zone_ != ZoneOutside) {
        outsideSince_ = 0;
        return;
    }
    if (CloseUpMode) {
        if (outsideSince_ == 0) {
            outsideSince_ = now;
        } else if (now - outsideSince_ > kZoneRestMs) {
            close();
            return;
        }
        return;
    }
    // Nothing more waits for the pointer: the timer sleeps until it comes back.
    if (!partHint_->isVisible() && !input_->HideHintRequest) {
        zoneTimer_.stop();
    }
}

void AreaWindow::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers().testFlag(Qt::AltModifier)) {
        ToggleFullScreen();
        event->accept();
        return;
    }
    const QByteArray typed = event->text().toLatin1();
    if (typed.isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    ObjectTable& objects = services_.host->objects;
    for (const char c : typed) {
        const auto code = static_cast<std::uint8_t>(c);
        for (int n = 1; n <= objects.ObjectCount(); ++n) {
            const ObjectRecord* object = objects.ObjectAt(n);
            if (object != nullptr && object->AreaIndex == areaIndex_) {
                objects.Notify(object->ThingWindow,
                               protocol::CodeValue(protocol::HostNotice::KeyTyped),
                               protocol::PackParam(static_cast<std::uint32_t>(n), code));
            }
        }
    }
    event->accept();
}

void AreaWindow::wheelEvent(QWheelEvent* event) {
    zone_ = PointerZoneAt(geometry(), layout_.objectsBar, event->globalPosition().toPoint());
    input_->Wheel(event->angleDelta().y(),
                  WheelActionFor(zone_, sideBar_->isVisible(), bottomBar_->isVisible(),
                                 objectsBar_->isVisible()));
    event->accept();
}

void AreaWindow::closeEvent(QCloseEvent* event) {
    partHint_->hide();
    zoneTimer_.stop();
    if (!CloseUpMode && services_.closeHost) {
        services_.closeHost(*this);
    }
    event->accept();
    emit Closed();
}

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
    const bool onTop = windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    if (onTop == AlwaysOnTop) {
        return;
    }
    // Changing the flag hides the window; it comes back where it was without
    // taking the focus.
    const bool wasVisible = isVisible();
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    setWindowFlag(Qt::WindowStaysOnTopHint, AlwaysOnTop);
    if (wasVisible) {
        show();
    }
    setAttribute(Qt::WA_ShowWithoutActivating, false);
}

void AreaWindow::dragEnterEvent(QDragEnterEvent* event) {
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

void AreaWindow::ToggleFullScreen() {
    if (fullScreen_) {
        fullScreen_ = false;
        setGeometry(restoreBounds_);
    } else {
        restoreBounds_ = geometry();
        fullScreen_ = true;
        const QScreen* on = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
        if (on != nullptr) {
            setGeometry(on->geometry());
        }
    }
    update();
}

void AreaWindow::CaptionPress(QMouseEvent& event) {
    if (event.button() == Qt::RightButton) {
        if (services_.openAreaMenu) {
            services_.openAreaMenu(*this, event.globalPosition().toPoint());
        }
        return;
    }
    if (event.button() != Qt::LeftButton) {
        return;
    }
    dragStart_ = event.globalPosition().toPoint();
    dragOrigin_ = geometry();
    if (services_.doubleClicks->Press(event.position().toPoint(), Now())) {
        dragStart_.reset();
        ToggleFullScreen();
    }
}

void AreaWindow::WindowDragMove(QMouseEvent& event) {
    if (!dragStart_ || !event.buttons().testFlag(Qt::LeftButton) || fullScreen_) {
        return;
    }
    const QPoint delta = event.globalPosition().toPoint() - *dragStart_;
    move(dragOrigin_.topLeft() + delta);
    restoreBounds_.moveTopLeft(pos());
}

void AreaWindow::ResizeMove(QMouseEvent& event, bool fromLeft) {
    if (!dragStart_ || !event.buttons().testFlag(Qt::LeftButton) || fullScreen_) {
        return;
    }
    const QPoint d = event.globalPosition().toPoint() - *dragStart_;
    QRect bounds = dragOrigin_;
    if (fromLeft) {
        const int width = std::max(kAreaMinimumSide, dragOrigin_.width() - d.x());
        bounds.setLeft(dragOrigin_.right() + 1 - width);
    } else {
        bounds.setWidth(std::max(kAreaMinimumSide, dragOrigin_.width() + d.x()));
    }
    bounds.setHeight(std::max(kAreaMinimumSide, dragOrigin_.height() + d.y()));
    setGeometry(bounds);
}

void AreaWindow::EndDrag(QMouseEvent&) {
    dragStart_.reset();
}

void AreaWindow::KnobPress(Knob knob, QMouseEvent& event) {
    if (event.button() != Qt::LeftButton) {
        return;
    }
    dragStart_ = lastKnobPoint_ = event.globalPosition().toPoint();
    scene3d::Camera& camera = *scene_.camera;
    if (services_.doubleClicks->Press(event.position().toPoint(), Now())) {
        camera.SetPosition(kKnobResetPosition);
    }
    const QVector3D target = camera.LookPoint();
    knobFarPoint_ =
        target + (camera.Position() - target) * (kZoomReference / scene3d::Distance(camera));
    knobDrag_ = knob == Knob::Zoom               ? SideKnobDrag
                : knob == Knob::HorizontalRotate ? BottomKnobDrag
                                                 : NoKnobDrag;
}

void AreaWindow::KnobMove(Knob knob, QMouseEvent& event) {
    if (!dragStart_ || !event.buttons().testFlag(Qt::LeftButton)) {
        return;
    }
    const QPoint point = event.globalPosition().toPoint();
    const int mx = point.x() - lastKnobPoint_.x();
    const int my = point.y() - lastKnobPoint_.y();
    lastKnobPoint_ = point;
    scene3d::Camera& camera = *scene_.camera;
    if (knob == Knob::HorizontalRotate) {
        knobDrag_ = BottomKnobDrag;
        QWidget* k = horizontalRotateKnob_;
        const int maxLeft = bottomBar_->width() - k->width() - 1;
        k->move(std::clamp(k->x() + mx, 1, std::max(1, maxLeft)), k->y());
        scene3d::Orbit(camera, 0, static_cast<float>(-mx));
        return;
    }
    knobDrag_ = SideKnobDrag;
    QWidget* k = knob == Knob::Zoom ? zoomKnob_ : verticalRotateKnob_;
    const QRect track = knob == Knob::Zoom ? layout_.zoomTrack : layout_.rotateTrack;
    const int top =
        std::clamp(k->y() - track.top() + my, 1, std::max(1, track.height() - k->height() - 1));
    k->move(k->x(), track.top() + top);
    if (knob == Knob::VerticalRotate) {
        scene3d::Orbit(camera, static_cast<float>(-my), 0);
        return;
    }
    const float t = 1.0F - static_cast<float>(top) /
                               static_cast<float>(std::max(1, track.height() - k->height()));
    const QVector3D target = camera.LookPoint();
    camera.SetPosition(target + (knobFarPoint_ - target) * t);
}

void AreaWindow::KnobRelease(QMouseEvent&) {
    dragStart_.reset();
    knobDrag_ = NoKnobDrag;
}

bool AreaWindow::eventFilter(QObject* watched, QEvent* event) {
    // The wheel acts by the zone the pointer is in, whichever bar or view is
    // under it, so the window takes it from all of them.
    if (event->type() == QEvent::Wheel) {
        wheelEvent(static_cast<QWheelEvent*>(event));
        return true;
    }
    if (watched == view_) {
        return HandleViewMouse(event);
    }
    if (watched == cover_ && event->type() == QEvent::MouseButtonPress) {
        demo_->StopByLoadingPicture();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool AreaWindow::HandleViewMouse(QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto* e = static_cast<QMouseEvent*>(event);
            const ViewButton button = ButtonOf(e->button());
            if (button != ViewButton::None) {
                input_->Press(button, e->position().toPoint(), Now());
            }
            return true;
        }
        case QEvent::MouseMove: {
            auto* e = static_cast<QMouseEvent*>(event);
            input_->Move(e->position().toPoint(), ModifiersOf(e->modifiers()), Now());
            if (!zoneTimer_.isActive() && (!input_->PartHint.empty() || input_->HideHintRequest)) {
                zoneTimer_.start();
            }
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto* e = static_cast<QMouseEvent*>(event);
            if (ButtonOf(e->button()) != ViewButton::None) {
                input_->Release(e->position().toPoint());
            }
            return true;
        }
        default:
            return false;
    }
}

void AreaWindow::ShowLoadingScreen(bool plain) {
    QPixmap picture(layout_.view.size().expandedTo(QSize(1, 1)));
    if (plain) {
        picture.fill(FromWindowsColour(
            static_cast<std::uint32_t>(services_.host->settings.BackgroundColour)));
    } else {
        picture = QPixmap::fromImage(view_->GrabFrame());
    }
    cover_->setPixmap(picture);
    cover_->setGeometry(layout_.view);
    cover_->show();
    cover_->raise();

    // The banner file is rendered once and reused until the host deletes it at
    // close; the window keeps its picture after the first load.
    if (bannerPicture_.isNull()) {
        const QString bannerPath =
            QString::fromLocal8Bit((services_.host->programDir + kLoadingBannerName).c_str());
        if (!QFileInfo::exists(bannerPath)) {
            paint::RenderTextOverlay(kLoadingBannerOverlay, bannerPath);
        }
        bannerPicture_.load(bannerPath);
    }
    const QPixmap& banner = bannerPicture_;
    if (!banner.isNull()) {
        const QSize size(std::clamp(banner.width(), 60, 230), std::clamp(banner.height(), 20, 40));
        banner_->setPixmap(banner);
        banner_->setGeometry((width() - size.width()) / 2, height() - size.height() - 24,
                             size.width(), size.height());
        banner_->show();
        banner_->raise();
    }
}

void AreaWindow::HideLoadingScreen() {
    cover_->hide();
    banner_->hide();
}

bool AreaWindow::LoadingScreenShown() const {
    return cover_->isVisible();
}

void AreaWindow::CloseClicked() {
    if (services_.closeHost) {
        services_.closeHost(*this);
    }
}

void AreaWindow::SettingsClicked() {
    ObjectTable& objects = services_.host->objects;
    for (int n = 1; n <= objects.ObjectCount(); ++n) {
        ObjectRecord* object = objects.ObjectAt(n);
        if (object == nullptr || object->AreaIndex != areaIndex_) {
            continue;
        }
        if (object->ExchangeSize >= protocol::kExchangeBlockSize) {
            protocol::WriteCText(
                protocol::BlockAt(reinterpret_cast<std::uint8_t*>(object->ExchangeView)), "");
        }
        objects.Notify(object->ThingWindow,
                       protocol::CodeValue(protocol::HostNotice::SettingsRequested),
                       protocol::PackParam(static_cast<std::uint32_t>(n), 1));
        return;
    }
    if (services_.showConfiguration) {
        services_.showConfiguration(*this);
    }
}

void AreaWindow::DemoClicked() {
    demo_->Toggle();
}

std::int32_t AreaWindow::AnswerPlatformRequest(const platform::Message& message) {
    switch (message.msg) {
        case platform::kShowNoActivate:
            setAttribute(Qt::WA_ShowWithoutActivating, true);
            show();
            raise();
            setAttribute(Qt::WA_ShowWithoutActivating, false);
            return 1;
        case platform::kSetTopMost: {
            const bool onTop = message.wParam != 0;
            if (onTop) {
                raise();
            }
            return 1;
        }
        case platform::kWmClose:
            close();
            return 0;
        default:
            return 0;
    }
}

}  // namespace tesmo
