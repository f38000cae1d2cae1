#pragma once
// A push button that paints its own face: a colour gradient, a picture per
// state stretched over the whole button, and a centred caption. The area
// window's skin puts these in place of its panel buttons.

#include "host/area/button/button_colours.h"
#include "host/area/button/button_painting.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QMouseEvent;

namespace tesmo {

class PictureButton : public QWidget {
    Q_OBJECT

public:
    // Called after the button has taken the event for itself, so whoever
    // uses the button as a panel can see the mouse too.
    struct MouseHandlers {
        std::function<void(QMouseEvent&)> Press;
        std::function<void(QMouseEvent&)> Move;
        std::function<void(QMouseEvent&)> Release;
        std::function<void(QMouseEvent&)> DoubleClick;
    };

    explicit PictureButton(QWidget* parent = nullptr);
    ~PictureButton() override;

    MouseHandlers Handlers;

    QString Caption() const { return look_.Caption; }
    // An "&" before a letter makes Alt+letter click the button.
    void SetCaption(const QString& caption);

    // Choosing a named scheme sets the colours (and the gradient flag) from
    // it; Custom changes nothing.
    ButtonColourScheme ColourScheme() const { return scheme_; }
    void SetColourScheme(ButtonColourScheme scheme);
    const ButtonColours& Colours() const { return look_.Colours; }

    // Each colour setter makes the scheme Custom.
    WindowsColour FaceColour() const { return look_.Colours.Normal.Face; }
    WindowsColour GradColour() const { return look_.Colours.Normal.Grad; }
    WindowsColour DarkColour() const { return look_.Colours.Normal.Dark; }
    WindowsColour LightColour() const { return look_.Colours.Normal.Light; }
    WindowsColour BorderColour() const { return look_.Colours.Normal.Border; }
    WindowsColour TextColour() const { return look_.Colours.Normal.Text; }
    void SetFaceColour(WindowsColour colour);
    void SetGradColour(WindowsColour colour);
    void SetDarkColour(WindowsColour colour);
    void SetLightColour(WindowsColour colour);
    void SetBorderColour(WindowsColour colour);
    void SetTextColour(WindowsColour colour);

    WindowsColour OverFaceColour() const { return look_.Colours.Over.Face; }
    WindowsColour OverGradColour() const { return look_.Colours.Over.Grad; }
    WindowsColour OverDarkColour() const { return look_.Colours.Over.Dark; }
    WindowsColour OverLightColour() const { return look_.Colours.Over.Light; }
    WindowsColour OverBorderColour() const { return look_.Colours.Over.Border; }
    WindowsColour OverTextColour() const { return look_.Colours.Over.Text; }
    void SetOverFaceColour(WindowsColour colour);
    void SetOverGradColour(WindowsColour colour);
    void SetOverDarkColour(WindowsColour colour);
    void SetOverLightColour(WindowsColour colour);
    void SetOverBorderColour(WindowsColour colour);
    void SetOverTextColour(WindowsColour colour);

    WindowsColour DownFaceColour() const { return look_.Colours.Down.Face; }
    WindowsColour DownGradColour() const { return look_.Colours.Down.Grad; }
    WindowsColour DownDarkColour() const { return look_.Colours.Down.Dark; }
    WindowsColour DownLightColour() const { return look_.Colours.Down.Light; }
    WindowsColour DownBorderColour() const { return look_.Colours.Down.Border; }
    WindowsColour DownTextColour() const { return look_.Colours.Down.Text; }
    void SetDownFaceColour(WindowsColour colour);
    void SetDownGradColour(WindowsColour colour);
    void SetDownDarkColour(WindowsColour colour);
    void SetDownLightColour(WindowsColour colour);
    void SetDownBorderColour(WindowsColour colour);
    void SetDownTextColour(WindowsColour colour);

    WindowsColour DisabledFaceColour() const { return look_.Colours.Disabled.Face; }
    WindowsColour DisabledGradColour() const { return look_.Colours.Disabled.Grad; }
    WindowsColour DisabledDarkColour() const { return look_.Colours.Disabled.Dark; }
    WindowsColour DisabledLightColour() const { return look_.Colours.Disabled.Light; }
    WindowsColour DisabledBorderColour() const { return look_.Colours.Disabled.Border; }
    WindowsColour DisabledTextColour() const { return look_.Colours.Disabled.Text; }
    void SetDisabledFaceColour(WindowsColour colour);
    void SetDisabledGradColour(WindowsColour colour);
    void SetDisabledDarkColour(WindowsColour colour);
    void SetDisabledLightColour(WindowsColour colour);
    void SetDisabledBorderColour(WindowsColour colour);
    void SetDisabledTextColour(WindowsColour colour);

    // Kept for whoever styles the button; not painted.
    WindowsColour FocusRectColour() const { return look_.Colours.FocusRect; }
    void SetFocusRectColour(WindowsColour colour);
    bool Ctl3D() const { return ctl3D_; }
    void SetCtl3D(bool on);

    bool Gradient() const { return look_.Gradient; }
    void SetGradient(bool on);
    GlyphLayout Layout() const { return look_.Layout; }
    void SetLayout(GlyphLayout layout);
    int Spacing() const { return look_.Spacing; }
    void SetSpacing(int spacing);
    bool TransparentGlyph() const { return look_.TransparentGlyph; }
    void SetTransparentGlyph(bool on);

    // The pictures for the normal, pointer-over and pressed looks; an empty
    // over or pressed picture falls back to the normal one.
    const QImage& Glyph() const { return look_.Glyph; }
    const QImage& GlyphOver() const { return look_.GlyphOver; }
    const QImage& GlyphPress() const { return look_.GlyphPress; }
    void SetGlyph(const QImage& picture);
    void SetGlyphOver(const QImage& picture);
    void SetGlyphPress(const QImage& picture);

    // Without hot tracking the pointer over the button shows the normal look.
    bool HotTrack() const { return hotTrack_; }
    void SetHotTrack(bool on);

    // Escape reaching the button's window clicks a Cancel button; Enter
    // reaching it clicks a Default button.
    bool Cancel() const { return cancel_; }
    void SetCancel(bool on);
    bool Default() const { return default_; }
    void SetDefault(bool on);

    // A click on a button with a non-zero modal result ends its dialog with it.
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int result);

    // A latched button shows its pressed look whatever the pointer does, as
    // a switch that is on.
    bool Latched() const { return latched_; }
    void SetLatched(bool on);

    VisualState State() const { return state_; }
    // The face as it is painted now.
    QImage RenderFace() const;

    QSize sizeHint() const override;

public slots:
    // What a mouse click, Space, Enter or the accelerator does: ends a dialog
    // with the modal result, shows the normal look and emits clicked.
    void Click();

signals:
    void clicked();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void SetColour(StateColours ButtonColours::*set, WindowsColour StateColours::*field,
                   WindowsColour colour);
    void SetState(VisualState state);
    void PressLeft();
    void WatchWindowKeys();
    bool TakesDialogKey(const QKeyEvent& key) const;
    void GrabAccelerator();

    PictureButtonLook look_;
    ButtonColourScheme scheme_ = ButtonColourScheme::NeoDesert;
    VisualState state_ = VisualState::Normal;
    bool ctl3D_ = true;
    bool hotTrack_ = true;
    bool latched_ = false;
    bool cancel_ = false;
    bool default_ = false;
    int modalResult_ = 0;
    bool mousePressed_ = false;
    // A left press the next left release may turn into a click.
    bool clickPending_ = false;
    bool focused_ = false;
    int acceleratorId_ = 0;
    QPointer<QWidget> watchedWindow_;
};

}  // namespace tesmo
