#pragma once
// The configuration dialog: one borderless window shared by every area
// window, created once and shown and hidden. "Main Settings" holds the
// background, skin and auto-hide settings, "Object's Settings" the options a
// thing published for its object, "Demo" the demo mode's. Auto-hide, demo
// settings and Enter in the texture box act at once; the rest waits for Ok
// or Apply. Everything it does to the host goes through ConfigurationHooks.
//
// Controls tests and the control window can find by object name:
// "backgroundSwatch", "backgroundShapeBox", "textureBox", "textureBrowseButton",
// "skinBox", "hideCaptionBox", "hideObjectsBarBox", "hideScrollBarsBox",
// "alwaysOnTopBox", "currentObjectButton", "allObjectsButton", "demoHintsBox",
// "demoSecondsBox", "okButton", "applyButton", "closeButton", "pages",
// "noOptionsLabel".

#include <QWidget>

#include <string>

#include "host/config/configuration_hooks.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace tesmo {

struct Settings;
class ColourSwatch;
class OptionsGrid;
class SkinBox;
class TitleBar;

class ConfigurationDialog : public QWidget {
    Q_OBJECT
public:
    ConfigurationDialog(Settings& settings, ConfigurationHooks hooks, QWidget* parent = nullptr);
    ~ConfigurationDialog() override;

    // Fills the controls from the settings, turns to "Main Settings" and
    // shows, raises and activates the dialog.
    void ShowFor();
    // A thing's settings page for ownerObject: fills the option grid (a page
    // without options shows "No Options" instead), names the tab after the
    // page, fills the other controls as ShowFor does and shows that tab.
    void ShowSettingsPage(int ownerObject, int ownerParam, const std::string& pageText);
    // That object is gone: later Applies send its options to nobody.
    void ForgetOwner(int objectNumber);

    // Applies when anything deferred changed since the last Apply (Ok itself
    // leaves that flag set), then closes. Text typed into the grid's in-cell
    // box counts as entered, for Ok and Apply alike.
    void Ok();
    // Sends the option values to the owner object and applies the deferred
    // settings, changed or not.
    void Apply();
    // Closes without applying; what was applied at once stays.
    void CloseDialog();

    // Set by every deferred edit; cleared only by Apply.
    bool Dirty() const { return dirty_; }
    // The object and parameter of the last settings page (0 when none or forgotten).
    int OwnerObject() const { return ownerObject_; }
    int OwnerParam() const { return ownerParam_; }
    OptionsGrid& Grid() { return *grid_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMainPage(QWidget* page);
    void BuildOptionsPage(QWidget* page);
    void BuildDemoPage(QWidget* page);
    void FitTabFont();
    void FillFromSettings();
    void ShowAndActivate();
    void ApplyDeferred();
    void MarkDirty() { dirty_ = true; }
    void ChooseBackgroundColour();
    void ApplyTextureText();
    void BrowseTexture();
    void AutoHideClicked(int kind, bool hidden);
    void DemoSecondsPicked(int index);

    Settings& settings_;
    ConfigurationHooks hooks_;
    TitleBar* titleBar_;
    QTabWidget* pages_;
    QWidget* optionsPage_ = nullptr;
    QCheckBox* alwaysOnTop_;
    QPushButton* ok_;
    QPushButton* apply_;
    QPushButton* close_;
    ColourSwatch* swatch_ = nullptr;
    QLabel* swatchLabel_ = nullptr;
    QComboBox* shapeBox_ = nullptr;
    QComboBox* textureBox_ = nullptr;
    SkinBox* skinBox_ = nullptr;
    QCheckBox* autoHide_[3] = {};
    OptionsGrid* grid_ = nullptr;
    QLabel* noOptions_ = nullptr;
    QRadioButton* currentObject_ = nullptr;
    QRadioButton* allObjects_ = nullptr;
    QCheckBox* demoHints_ = nullptr;
    QComboBox* demoSeconds_ = nullptr;

    bool dirty_ = false;
    int ownerObject_ = 0;
    int ownerParam_ = 0;
    bool skinsListed_ = false;
    bool placed_ = false;
    // Report the time of the next full paint on stderr.
    bool reportShown_ = false;
};

}  // namespace tesmo
