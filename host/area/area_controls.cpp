/*
 * Builds the floating controls once, then places, shows and recolours them. The bars and corners
 * are children of the window and the other controls are children of a bar or corner, so hiding or
 * moving a bar takes its contents along. Qt deletes them all with the window, after which the
 * pointers must not be used. Place gets its rectangles from LayOutArea, and Show sets which bars
 * are seen and how they are stacked.
 */
#include "host/area/area_controls.h"

#include <QFont>
#include <QLabel>
#include <QPalette>

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "host/area/area_bars.h"
#include "host/area/area_colours.h"
#include "host/area/object_tiles_box.h"

namespace tesmo {

AreaControls::AreaControls(QWidget& window, const QColor& background) {
    const QColor bar = FromWindowsColour(kBarColour);
    // The caption bar starts in the palette's highlight colour, unlike the other bars, until
    // SetBarColour gives all five the same one.
    captionBar = new PointerBar(&window, window.palette().color(QPalette::Highlight));
    captionBar->setToolTip("[double click to Full Screen]");
    dragHandle = new PointerLabel("drag", captionBar);
    dragHandle->setAutoFillBackground(true);
    // The colour is set on the handle itself, so the handle keeps it when the caption bar's
    // palette changes.
    QPalette handlePalette = dragHandle->palette();
    handlePalette.setColor(QPalette::Window, FromWindowsColour(kDragHandleColour));
    dragHandle->setPalette(handlePalette);
    dragHandle->setToolTip("[drag] or [right mouse button for Menu] ");
    title = new PointerLabel("Tesmo", captionBar);
    QFont titleFont("Arial", 12);
    titleFont.setBold(true);
    title->setFont(titleFont);
    demoButton = new CaptionButton("demo", "demo on/off", captionBar);
    settingsButton = new CaptionButton("settings", "settings", captionBar);
    questionButton = new CaptionButton("?", "information", captionBar);
    closeButton = new CaptionButton("X", "close", captionBar);

    objectsBar = new AreaBar(&window, bar);
    objectsLabel = new QLabel("Objects", objectsBar);
    objectsLabel->setAlignment(Qt::AlignCenter);
    tilesBox = new ObjectTilesBox(objectsBar);
    rightBar = new AreaBar(&window, bar);
    sideBar = new AreaBar(&window, bar);
    zoomKnob = new PointerLabel("+", sideBar);
    zoomKnob->setToolTip("[zoom] or [DoubleClick to default size]");
    verticalRotateKnob = new PointerLabel("R", sideBar);
    verticalRotateKnob->setToolTip("rotate");
    bottomBar = new AreaBar(&window, bar);
    horizontalRotateKnob = new PointerLabel("R", bottomBar);
    horizontalRotateKnob->setToolTip("rotate");
    // Labels let their parent show through unless told to fill, so the knobs need this to stand
    // out from the bar under them.
    for (PointerLabel* knob : {zoomKnob, verticalRotateKnob, horizontalRotateKnob}) {
        knob->setFrameStyle(QFrame::Panel | QFrame::Raised);
        knob->setAutoFillBackground(true);
    }

    bottomRightCorner = new AreaBar(&window, background);
    bottomLeftCorner = new AreaBar(&window, background);
    bottomRightHandle = new PointerLabel("", bottomRightCorner);
    bottomLeftHandle = new PointerLabel("", bottomLeftCorner);
    // The handles set no cursor of their own and take the one of the corner they lie in.
    bottomRightCorner->setCursor(Qt::SizeFDiagCursor);
    bottomLeftCorner->setCursor(Qt::SizeBDiagCursor);
    for (PointerLabel* handle : {bottomRightHandle, bottomLeftHandle}) {
        handle->setToolTip("resize");
        handle->setFrameStyle(QFrame::Panel | QFrame::Raised);
    }
    // Qt shows the children of a window along with it unless they were hidden explicitly, so a bar
    // missing from this list would appear with the window before Show asks for it.
    for (QWidget* w :
         std::initializer_list<QWidget*>{captionBar, objectsBar, rightBar, sideBar, bottomBar,
                                         bottomRightCorner, bottomLeftCorner}) {
        w->hide();
    }
    // A skin finds the controls it covers by these names, and names its face
    // files after them.
    const std::pair<QWidget*, const char*> skinnable[] = {{dragHandle, "lk_drag"},
                                                          {closeButton, "lk_ltclose"},
                                                          {settingsButton, "lk_set"},
                                                          {questionButton, "lk_ltquest"},
                                                          {demoButton, "lk_demo"},
                                                          {objectsLabel, "lk_things"},
                                                          {zoomKnob, "lk_zoom"},
                                                          {verticalRotateKnob, "lk_rotvr"},
                                                          {horizontalRotateKnob, "lk_rotbt"},
                                                          {bottomRightHandle, "lk_sizerb"},
                                                          {bottomLeftHandle, "lk_sizelb"}};
    for (const auto& [control, name] : skinnable) {
        control->setObjectName(QString::fromLatin1(name));
    }
}

// The resize corners are left out on purpose of this list: they follow the background colour
// through SetCornerColour.
void AreaControls::SetBarColour(const QColor& colour) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{captionBar, objectsBar, rightBar, sideBar, bottomBar}) {
        QPalette p = w->palette();
        p.setColor(QPalette::Window, colour);
        w->setPalette(p);
    }
    tilesBox->SetTileColour(colour);
    // The title stays readable on dark bars.
    const bool dark = 299 * colour.red() + 587 * colour.green() + 114 * colour.blue() < 128000;
    // The weights add up to 1000, so the limit of 128000 is a brightness of 128 out of 255. For
    // kBarColour, red 32, green 139 and blue 236 give 118065, which counts as dark and turns the
    // text white.
    for (QWidget* label : std::initializer_list<QWidget*>{title, objectsLabel}) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, dark ? QColor(Qt::white) : QColor(Qt::black));
        label->setPalette(p);
    }
}

// The filter sees an event before the widget's own handlers do and can keep it from them. An event
// that a knob or handle ignores goes on to its parent bar, where the filter meets it again. The
// caption buttons and the tiles box are not in the list.
void AreaControls::InstallEventFilter(QObject* filter) {
    for (QWidget* w : std::initializer_list<QWidget*>{
             captionBar, dragHandle, title, objectsBar, objectsLabel, rightBar, sideBar, zoomKnob,
             verticalRotateKnob, bottomBar, horizontalRotateKnob, bottomRightCorner,
             bottomLeftCorner, bottomRightHandle, bottomLeftHandle}) {
        w->installEventFilter(filter);
    }
}

// Puts the knobs back at their rest places too, wherever a drag had left them. The returned layout
// holds the tracks that AreaKnobs needs to turn a drag into a knob position.
AreaLayout AreaControls::Place(QSize window) {
    AreaBarSizes sizes;
    // The real width of the text replaces the default of 60, since it decides both the centring
    // and whether the title fits beside the buttons.
    sizes.titleWidth = title->sizeHint().width();
    const AreaLayout layout = LayOutArea(window, sizes);
    captionBar->setGeometry(layout.captionBar);
    // From pixel 1 with a width of 45 the handle ends at pixel 45. The layout shows the
    // information, settings and demo buttons only when they start beyond 45, so they do not cover
    // it.
    dragHandle->setGeometry(1, 1, sizes.dragHandleWidth, 20);
    closeButton->setGeometry(layout.closeButton);
    questionButton->setGeometry(layout.questionButton);
    settingsButton->setGeometry(layout.settingsButton);
    demoButton->setGeometry(layout.demoButton);
    title->setGeometry(layout.title);
    // Showing a child of a hidden bar does not bring up the bar; the button or title just appears
    // once its bar does.
    questionButton->setVisible(layout.questionShown);
    settingsButton->setVisible(layout.settingsShown);
    demoButton->setVisible(layout.demoShown);
    title->setVisible(layout.titleShown);
    objectsBar->setGeometry(layout.objectsBar);
    objectsLabel->setGeometry(1, 1, layout.objectsBar.width() - 2, 16);
    // The label ends at row 16, so the tiles start one row below it and stop one row above the
    // bar's end. A bar 360 high leaves them 341 rows; a very low window leaves 0 rather than a
    // negative height.
    tilesBox->setGeometry(1, 18, layout.objectsBar.width() - 2,
                          std::max(0, layout.objectsBar.height() - 19));
    rightBar->setGeometry(layout.rightBar);
    sideBar->setGeometry(layout.sideBar);
    // The layout gives the knob within its track, but the widget lies in the side bar, so the
    // track's corner is added. The zoom track starts at 0; the rotate track may start at 182,
    // which turns a knob top of 79 into 261.
    zoomKnob->setGeometry(layout.zoomKnob.translated(layout.zoomTrack.topLeft()));
    verticalRotateKnob->setGeometry(
        layout.verticalRotateKnob.translated(layout.rotateTrack.topLeft()));
    bottomBar->setGeometry(layout.bottomBar);
    // The bottom bar is itself the track of this knob, so nothing is added.
    horizontalRotateKnob->setGeometry(layout.horizontalRotateKnob);
    bottomRightCorner->setGeometry(layout.bottomRightCorner);
    bottomLeftCorner->setGeometry(layout.bottomLeftCorner);
    bottomRightHandle->setGeometry(1, 1, layout.bottomRightCorner.width() - 2,
                                   layout.bottomRightCorner.height() - 2);
    bottomLeftHandle->setGeometry(1, 1, layout.bottomLeftCorner.width() - 2,
                                  layout.bottomLeftCorner.height() - 2);
    return layout;
}

void AreaControls::Show(const BarsShown& bars) {
    captionBar->setVisible(bars.caption);
    objectsBar->setVisible(bars.objects);
    rightBar->setVisible(bars.right);
    sideBar->setVisible(bars.side);
    bottomBar->setVisible(bars.bottom);
    bottomRightCorner->setVisible(bars.bottomRightCorner);
    bottomLeftCorner->setVisible(bars.bottomLeftCorner);
    // Each raise puts a bar above those raised before it, so the order matters where bars overlap.
    // The side bar covers the same columns as the right bar, and the caption bar comes last
    // because the side and objects bars reach into its bottom row.
    rightBar->raise();
    sideBar->raise();
    bottomBar->raise();
    objectsBar->raise();
    bottomRightCorner->raise();
    bottomLeftCorner->raise();
    captionBar->raise();
}

void AreaControls::SetCornerColour(const QColor& colour) {
    // The handles do not fill their background, so the new colour shows through them as well.
    for (AreaBar* w : {bottomRightCorner, bottomLeftCorner}) {
        QPalette p = w->palette();
        p.setColor(QPalette::Window, colour);
        w->setPalette(p);
    }
}

}  // namespace tesmo
