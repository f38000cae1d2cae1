#pragma once
// The skin of one area window: picture buttons that cover the window's
// skinnable controls (skin_controls.h) with the faces of a skin folder. A
// covered control keeps its place in the layout and its handlers: its picture
// button follows its geometry and visibility, hands clicks (buttons) or mouse
// events (panels) to it, and copies its pointer shape and hint.

#include <QColor>
#include <QObject>
#include <QString>

#include <optional>
#include <vector>

#include "host/area/skin_controls.h"

class QWidget;

namespace tesmo {

class PictureButton;

class AreaSkin : public QObject {
    Q_OBJECT

public:
    // The controls are looked for below window at the first Build.
    explicit AreaSkin(QWidget& window);
    ~AreaSkin() override;

    // Drops the picture buttons of the previous skin and covers every control
    // whose normal face folder/"kn_<base>.bmp" exists; the others show plain.
    void Build(const QString& folder);

    // The skin's bar colour: the top-left pixel of the settings button's
    // normal face, when that button is skinned.
    std::optional<QColor> BarColour() const;

    // Turns the hue of every face of every picture button by degrees.
    void ShiftHue(float degrees);

    int SlotCount() const { return static_cast<int>(slots_.size()); }
    int SkinnedCount() const;
    // The picture button covering plain, or nullptr.
    PictureButton* SkinButtonOf(const QWidget* plain) const;
    // The control a picture button covers, or nullptr.
    QWidget* PlainOf(const QObject* skinButton) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Slot {
        SkinnableControl Control;
        PictureButton* Skinned = nullptr;
    };

    void Cover(Slot& slot, const QString& folder);
    void DropButtons();
    const Slot* SlotOfPlain(const QObject* plain) const;
    const Slot* SlotOfButton(const QObject* button) const;

    QWidget& window_;
    bool found_ = false;
    std::vector<Slot> slots_;
};

}  // namespace tesmo
