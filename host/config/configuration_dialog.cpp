/*
 * Builds the configuration dialog and carries its values between the controls, a settings object
 * shared by reference and hooks into the rest of the program. ShowFor and ShowSettingsPage both
 * fill the controls from the settings before showing them. From there edits take two paths: the
 * auto hide and demo controls write to the settings at once, while background, skin, always on top
 * and a thing's own options wait for Apply or Ok. MarkDirty is what makes Ok apply them. A texture
 * confirmed with Enter or picked by browsing goes out at once and is sent again with the rest.
 */
#include "host/config/configuration_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <charconv>
#include <cstdint>
#include <cstdio>

#include "host/config/colour_swatch.h"
#include "host/config/options_grid.h"
#include "host/config/skin_box.h"
#include "host/config/title_bar.h"
#include "host/paint/image/colour_ref.h"
#include "host/start/program_dir.h"
#include "host/start/settings.h"
#include "platform/program_folders.h"
#include "platform/tick.h"
#include "shared/protocol/settings_page.h"

namespace tesmo {

namespace {

// The dialog's colours as the system stored them (0x00BBGGRR).
constexpr paint::ColourRef kDialogColour = 0xE3B799;
// Red is the lowest byte: 0xFF8000 is blue 255, green 128, red 0.
constexpr paint::ColourRef kTitleBarColour = 0xFF8000;
constexpr paint::ColourRef kFrameColour = 0x800000;

constexpr int kDesignWidth = 332;
constexpr int kDesignHeight = 342;
// Larger than the design width, so the dialog opens 340 wide, not 332.
constexpr int kMinimumWidth = 340;
constexpr int kMinimumHeight = 300;
constexpr int kTitleBarHeight = 19;
constexpr int kPagesTop = 25;
// From the dialog's bottom edge: the space under the pages, the check box's
// and the buttons' tops.
constexpr int kBelowPages = kDesignHeight - 286;
constexpr int kCheckBoxFromBottom = kDesignHeight - 290;
constexpr int kButtonsFromBottom = kDesignHeight - 313;

// Comes back as the tab's text when a page has no title or no options.
constexpr char kOptionsTabName[] = "Object's Settings";

// The background object list in the order it shows, with the shape number
// each item stands for.
struct ShapeItem {
    const char* text;
    int shape;
};
// List positions and shape numbers differ: "sphere" is at position 1 but is shape 2. Both
// FillFromSettings and ApplyDeferred go through this table, so items can be reordered here without
// touching stored settings.
constexpr ShapeItem kShapeItems[] = {{"none", 0}, {"sphere", 2}, {"cube", 1}, {"cylinder", 3}};

// The texts are values too. The box's text is stored as BackgroundTexture just as it stands, the
// same way as a picture's path, so rewording an item changes what is saved.
const QStringList kTextureItems = {"none", "Desktop Wallpaper", "Randomize"};
// Each text has to be a positive whole number, or picking it does nothing.
const QStringList kDemoSeconds = {"10",  "15",  "20",  "25",  "30",  "35",  "40",  "45",
                                  "50",  "60",  "70",  "80",  "90",  "100", "120", "150",
                                  "180", "200", "250", "300", "350", "400", "500", "600"};

constexpr char kPictureFilter[] = "pictures (*.bmp *.jpg *.jpeg *.png *.gif *.tga);;any file (*)";

// Sized in pixels, not points, because the controls sit at fixed pixel positions and larger text
// would run into its neighbours.
QFont ArialFont(int pixelSize, bool bold = false) {
    QFont font("Arial");
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// A frame whose title sits on its line, so what it holds starts just under it.
QGroupBox* Frame(const QString& title, const QRect& geometry, QWidget* parent) {
    auto* frame = new QGroupBox(title, parent);
    frame->setGeometry(geometry);
    // A style sheet drops the inherited font of what the frame holds; the
    // first rule gives it back.
    frame->setStyleSheet(
        QString("* { font-family: \"Arial\"; font-size: 12px; }"
                " QGroupBox { border: 1px solid #9aa6b4; border-radius: 2px; margin-top: %1px; }"
                " QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left;"
                " left: 7px; padding: 0px 1px; }")
            .arg(title.isEmpty() ? 0 : 7));
    return frame;
}

// No layout sizes these labels, so adjustSize has to fit them to their text.
QLabel* LabelAt(const QString& text, int left, int top, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->move(left, top);
    label->adjustSize();
    return label;
}

// A width or height of 0 takes the control's size hint. The hint is read once, here, so items or
// text added later do not widen the control.
template <typename Control>
Control* Place(Control* control, const char* name, int left, int top, int width = 0,
               int height = 0) {
    control->setObjectName(name);
    const QSize hint = control->sizeHint();
    control->setGeometry(left, top, width > 0 ? width : hint.width(),
                         height > 0 ? height : hint.height());
    return control;
}

// The whole text must be the number: "60" gives 60, while "", " 60", "60s" and a value too large
// for int give nothing. A minus sign is accepted, so the caller checks the range.
std::optional<int> ReadWholeNumber(const QString& text) {
    const std::string digits = text.toStdString();
    int number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return number;
}

// The folder that holds the skins is the parent of the current skin's own: "/data/skins/blue/"
// gives "/data/skins". The slashes at the end go first, because with one left QFileInfo::path
// would answer the skin's folder itself.
QString SkinsFolder(const Settings& settings) {
    QString skinDir = QString::fromStdString(settings.SkinDir);
    while (skinDir.endsWith('/')) {
        skinDir.chop(1);
    }
    if (skinDir.isEmpty()) {
        // With no skin folder set, the user's program folder is used. "skins" is appended without
        // a separator, so User has to end with one.
        return QString::fromStdString(platform::LocateProgramFolders(platform::ProgramRole::Host,
                                                                     ProgramDir(),
                                                                     platform::UserConfigHome())
                                          .User) +
               "skins";
    }
    return QFileInfo(skinDir).path();
}

}  // namespace

ConfigurationDialog::ConfigurationDialog(Settings& settings, ConfigurationHooks hooks,
                                         QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint),
      settings_(settings),
      hooks_(std::move(hooks)) {
    // These four hooks get a default when the caller leaves them empty, so later code calls them
    // without a test; the other hooks may stay empty and are tested at each use. This has to come
    // before the pages are built, as the skin box is handed listSkins there.
    if (!hooks_.chooseColour) {
        hooks_.chooseColour = [this](QColor initial) -> std::optional<QColor> {
            const QColor chosen = QColorDialog::getColor(initial, this);
            // A cancelled colour dialog returns an invalid colour; callers take the empty answer
            // as no change.
            return chosen.isValid() ? std::optional<QColor>(chosen) : std::nullopt;
        };
    }
    if (!hooks_.chooseFile) {
        hooks_.chooseFile = [this](QString filter) -> std::optional<QString> {
            const QString name = QFileDialog::getOpenFileName(this, QString(), QString(), filter);
            return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
        };
    }
    if (!hooks_.choosePicture) {
        hooks_.choosePicture = [this]() -> std::optional<QString> {
            const QString name =
                QFileDialog::getOpenFileName(this, QString(), QString(), kPictureFilter);
            return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
        };
    }
    if (!hooks_.listSkins) {
        hooks_.listSkins = [this] {
            return QDir(SkinsFolder(settings_))
                .entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        };
    }

    setObjectName("ConfigurationDialog");
    setWindowTitle("Configuration");
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, paint::ToQColor(kDialogColour));
    setPalette(palette);
    setFont(ArialFont(12));

    titleBar_ = new TitleBar("Tesmo Configuration", paint::ToQColor(kTitleBarColour), this);

    pages_ = new QTabWidget(this);
    pages_->setObjectName("pages");
    pages_->setAutoFillBackground(true);
    // Without scroll buttons, tabs that do not fit have their text cut short instead of being
    // moved out of view.
    pages_->tabBar()->setUsesScrollButtons(false);
    pages_->tabBar()->setElideMode(Qt::ElideRight);
    // The pages start without a parent; addTab gives them to the tab widget, which then owns them.
    auto* mainPage = new QWidget;
    optionsPage_ = new QWidget;
    auto* demoPage = new QWidget;
    pages_->addTab(mainPage, "Main Settings");
    pages_->addTab(optionsPage_, kOptionsTabName);
    pages_->addTab(demoPage, "Demo");
    BuildMainPage(mainPage);
    BuildOptionsPage(optionsPage_);
    BuildDemoPage(demoPage);

    alwaysOnTop_ = new QCheckBox("Always On Top", this);
    alwaysOnTop_->setObjectName("alwaysOnTopBox");
    // clicked comes from the user alone. toggled would also fire from setChecked in
    // FillFromSettings and mark a freshly filled dialog as changed.
    connect(alwaysOnTop_, &QCheckBox::clicked, this, [this] { MarkDirty(); });
    ok_ = new QPushButton("Ok", this);
    apply_ = new QPushButton("Apply", this);
    close_ = new QPushButton("Close", this);
    ok_->setObjectName("okButton");
    apply_->setObjectName("applyButton");
    close_->setObjectName("closeButton");
    for (QPushButton* button : {ok_, apply_, close_}) {
        button->setFixedSize(75, 25);
        // Enter on a focused button presses that button, not Ok.
        button->setAutoDefault(true);
    }
    connect(ok_, &QPushButton::clicked, this, &ConfigurationDialog::Ok);
    connect(apply_, &QPushButton::clicked, this, &ConfigurationDialog::Apply);
    connect(close_, &QPushButton::clicked, this, &ConfigurationDialog::CloseDialog);

    setMinimumSize(kMinimumWidth, kMinimumHeight);
    resize(std::max(kDesignWidth, kMinimumWidth), kDesignHeight);
    FitTabFont();
}

ConfigurationDialog::~ConfigurationDialog() = default;

void ConfigurationDialog::BuildMainPage(QWidget* page) {
    QGroupBox* background = Frame(" Background ", QRect(1, 6, 312, 99), page);
    swatchLabel_ = LabelAt("Background color", 6, 17, background);
    swatchLabel_->setCursor(Qt::PointingHandCursor);
    // A label has no click signal, so eventFilter catches the press and opens the colour choice as
    // the swatch does.
    swatchLabel_->installEventFilter(this);
    swatch_ = Place(new ColourSwatch(background), "backgroundSwatch", 120, 13, 33, 19);
    connect(swatch_, &ColourSwatch::clicked, this, &ConfigurationDialog::ChooseBackgroundColour);

    LabelAt("Background object", 6, 45, background);
    shapeBox_ = Place(new QComboBox(background), "backgroundShapeBox", 120, 40, 157);
    for (const ShapeItem& item : kShapeItems) {
        shapeBox_->addItem(item.text);
    }
    shapeBox_->setMaxVisibleItems(12);
    // activated, unlike currentIndexChanged, stays silent when FillFromSettings sets the index.
    connect(shapeBox_, &QComboBox::activated, this, [this] { MarkDirty(); });

    LabelAt("Texture", 6, 76, background);
    textureBox_ = new QComboBox(background);
    textureBox_->setEditable(true);
    // Otherwise Enter would add the typed path to the list as a new item.
    textureBox_->setInsertPolicy(QComboBox::NoInsert);
    // Qt's own completer would turn a typed "r" into "Randomize".
    textureBox_->setCompleter(nullptr);
    textureBox_->addItems(kTextureItems);
    textureBox_->setMaxVisibleItems(16);
    textureBox_->setToolTip("background texture");
    Place(textureBox_, "textureBox", 59, 73, 220);
    // Both are watched: the arrow's presses go to the box, while presses on the text and typed
    // keys go to its line edit.
    textureBox_->installEventFilter(this);
    textureBox_->lineEdit()->installEventFilter(this);
    auto* browse =
        Place(new QPushButton("...", background), "textureBrowseButton", 279, 74, 26, 22);
    connect(browse, &QPushButton::clicked, this, &ConfigurationDialog::BrowseTexture);

    // Just a drawn border: the label and the skin box are children of the page and use its
    // coordinates.
    Frame(QString(), QRect(1, 112, 312, 69), page);
    LabelAt("Skin", 14, 119, page);
    skinBox_ = Place(new SkinBox(hooks_.listSkins, page), "skinBox", 58, 115, 221);
    skinBox_->setToolTip("skin name");
    connect(skinBox_, &QComboBox::activated, this, [this] { MarkDirty(); });

    static constexpr struct {
        const char* text;
        const char* name;
        int top;
    } kAutoHide[] = {{"auto hide caption", "hideCaptionBox", 182},
                     {"auto hide objects bar", "hideObjectsBarBox", 197},
                     {"auto hide scroll bars", "hideScrollBarsBox", 212}};
    for (int i = 0; i < 3; ++i) {
        autoHide_[i] =
            Place(new QCheckBox(kAutoHide[i].text, page), kAutoHide[i].name, 4, kAutoHide[i].top);
        // Kinds count from 1: caption, objects bar, scroll bars. AutoHideClicked and the
        // setAutoHide hook take the same numbers, so the table's order matters.
        const int kind = i + 1;
        connect(autoHide_[i], &QCheckBox::clicked, this,
                [this, kind](bool checked) { AutoHideClicked(kind, checked); });
    }
}

void ConfigurationDialog::BuildOptionsPage(QWidget* page) {
    OptionsGridHooks gridHooks;
    // The grid's questions go through hooks_ when asked, so it gets the defaults set in the
    // constructor as well.
    gridHooks.chooseColour = [this](QColor initial) { return hooks_.chooseColour(initial); };
    gridHooks.chooseFile = [this](QString filter) { return hooks_.chooseFile(filter); };
    gridHooks.choosePicture = [this] { return hooks_.choosePicture(); };
    gridHooks.edited = [this] { MarkDirty(); };
    grid_ = new OptionsGrid(std::move(gridHooks), page);
    grid_->setObjectName("optionsGrid");
    noOptions_ = new QLabel("No Options", page);
    noOptions_->setObjectName("noOptionsLabel");
    noOptions_->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);
    layout->addWidget(noOptions_);
    // Grid and label share the page and take turns; the label shows until a page with options
    // arrives.
    grid_->hide();
}

void ConfigurationDialog::BuildDemoPage(QWidget* page) {
    QGroupBox* objects = Frame(" Objects ", QRect(3, 3, 156, 60), page);
    currentObject_ =
        Place(new QRadioButton("current object", objects), "currentObjectButton", 14, 22);
    allObjects_ = Place(new QRadioButton("all objects", objects), "allObjectsButton", 14, 40);
    allObjects_->setChecked(true);
    for (QRadioButton* button : {currentObject_, allObjects_}) {
        // Buttons in one frame exclude each other, so reading one of them is enough whichever was
        // clicked. The choice is stored at once and Close does not undo it.
        connect(button, &QRadioButton::clicked, this,
                [this] { settings_.DemoChangesObjects = !currentObject_->isChecked(); });
    }
    demoHints_ = Place(new QCheckBox("show hints", page), "demoHintsBox", 5, 71);
    connect(demoHints_, &QCheckBox::clicked, this,
            [this](bool checked) { settings_.DemoHints = checked; });
    LabelAt("Change object after (sec)", 3, 97, page);
    demoSeconds_ = new QComboBox(page);
    demoSeconds_->setEditable(true);
    demoSeconds_->setInsertPolicy(QComboBox::NoInsert);
    // A typed number changes nothing; only a picked item does.
    demoSeconds_->setCompleter(nullptr);
    demoSeconds_->addItems(kDemoSeconds);
    demoSeconds_->setEditText("60");
    Place(demoSeconds_, "demoSecondsBox", 151, 94, 76);
    connect(demoSeconds_, &QComboBox::activated, this, &ConfigurationDialog::DemoSecondsPicked);
}

void ConfigurationDialog::FitTabFont() {
    // The tabs are meant in bold 16-pixel Arial; where that is wider than the
    // pages (it depends on the font the system substitutes), a smaller size
    // keeps every tab name whole.
    const int available = kMinimumWidth - 2;
    // 338 is the width of the pages in the narrowest dialog, so a size that fits there fits at any
    // width. Starting from 16 on each call lets the font grow back after a long title; if even 10
    // is too wide, 10 stays and the texts are cut short.
    for (int size = 16; size >= 10; --size) {
        pages_->tabBar()->setFont(ArialFont(size, true));
        if (pages_->tabBar()->sizeHint().width() <= available) {
            break;
        }
    }
}

// Overwrites the controls, so changes that were closed without being applied are gone at the next
// showing. The changed flag is not touched.
void ConfigurationDialog::FillFromSettings() {
    // The skins are listed on the first fill and the list is kept for later ones.
    if (!skinsListed_) {
        skinBox_->Refill();
        skinsListed_ = true;
    }
    alwaysOnTop_->setChecked(hooks_.alwaysOnTop && hooks_.alwaysOnTop());
    autoHide_[0]->setChecked(settings_.HideCaption);
    autoHide_[1]->setChecked(settings_.HideObjectsBar);
    autoHide_[2]->setChecked(settings_.HideScrollBars);
    skinBox_->Choose(QString::fromStdString(settings_.SkinName));

    swatch_->SetColour(paint::ToQColor(static_cast<paint::ColourRef>(settings_.BackgroundColour)));
    // A shape number missing from the table shows as "none".
    int shapeIndex = 0;
    for (int i = 0; i < static_cast<int>(std::size(kShapeItems)); ++i) {
        if (kShapeItems[i].shape == settings_.BackgroundShape) {
            shapeIndex = i;
        }
    }
    shapeBox_->setCurrentIndex(shapeIndex);
    const QString texture = QString::fromStdString(settings_.BackgroundTexture);
    // A picture's path is not in the list, so findText gives -1 and clears the selection. The text
    // is set after the index, because changing the index replaces the text.
    textureBox_->setCurrentIndex(textureBox_->findText(texture));
    textureBox_->setEditText(texture);

    currentObject_->setChecked(!settings_.DemoChangesObjects);
    allObjects_->setChecked(settings_.DemoChangesObjects);
    // Stored in milliseconds: 60000 shows as 60, and a part of a second is dropped.
    const QString seconds = QString::number(settings_.DemoTimePerObject / 1000);
    demoSeconds_->setCurrentIndex(demoSeconds_->findText(seconds));
    demoSeconds_->setEditText(seconds);
    demoHints_->setChecked(settings_.DemoHints);
}

void ConfigurationDialog::ShowAndActivate() {
    // Placed on the first showing only; afterwards the dialog stays where the user left it. The
    // screen under the pointer is preferred, then the primary one.
    if (!placed_) {
        QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
        if (!screen) {
            screen = QGuiApplication::primaryScreen();
        }
        if (screen) {
            // On a 1920 x 1080 area at the origin, a 340 x 342 dialog goes to (959, 539) - (169,
            // 170) = (790, 369).
            move(screen->availableGeometry().center() - rect().center());
        }
        placed_ = true;
    }
    show();
    raise();
    activateWindow();
    // Measurements of how soon the dialog shows read this (see
    // tools/measure-settings.sh).
    reportShown_ = qEnvironmentVariableIsSet("TESMO_REPORT_FRAMES");
    // Asks for a paint even if the dialog was already visible, as paintEvent prints the report.
    update();
}

// Leaves the options grid and its owner as they are, so Apply still sends the options of the page
// shown last while that owner is known.
void ConfigurationDialog::ShowFor() {
    FillFromSettings();
    pages_->setCurrentIndex(0);
    ShowAndActivate();
}

// Remembers which object and parameter the page belongs to, so that ApplyDeferred can send the
// edited values back to them.
void ConfigurationDialog::ShowSettingsPage(int ownerObject, int ownerParam,
                                           const std::string& pageText) {
    ownerObject_ = ownerObject;
    ownerParam_ = ownerParam;
    protocol::SettingsPage page = protocol::ParseSettingsPage(pageText);
    // Read before the options are moved into the grid; afterwards the list could no longer tell.
    const bool hasOptions = !page.options.empty();
    grid_->SetOptions(std::move(page.options));
    grid_->setVisible(hasOptions);
    noOptions_->setVisible(!hasOptions);
    const int tab = pages_->indexOf(optionsPage_);
    // A tab takes a single & as the mark of a shortcut key, so "Salt & Pepper" must be passed as
    // "Salt && Pepper" to show whole.
    pages_->setTabText(tab, hasOptions && !page.title.empty()
                                ? QString::fromStdString(page.title).replace('&', "&&")
                                : QString(kOptionsTabName));
    // A thing's page title is longer than the tab's own name.
    FitTabFont();
    FillFromSettings();
    pages_->setCurrentIndex(tab);
    ShowAndActivate();
}

// Owner 0 means none: a later Apply sends no options but still applies everything else. Another
// object's number changes nothing.
void ConfigurationDialog::ForgetOwner(int objectNumber) {
    if (objectNumber == ownerObject_) {
        ownerObject_ = 0;
        ownerParam_ = 0;
    }
}

void ConfigurationDialog::ApplyDeferred() {
    // An empty anyObjectLoaded hook counts as yes.
    if (ownerObject_ > 0 && (!hooks_.anyObjectLoaded || hooks_.anyObjectLoaded()) &&
        hooks_.sendSettingsApplied) {
        hooks_.sendSettingsApplied(ownerObject_, ownerParam_,
                                   protocol::BuildSettingsValues(grid_->Options()));
    }
    // Colour and shape are both stored before the hook runs, since it takes no arguments and has
    // to find them in the settings.
    settings_.BackgroundColour = static_cast<std::int32_t>(paint::FromQColor(swatch_->Colour()));
    // Without a current item the index is -1; it is raised to 0, "none", to stay inside the table.
    settings_.BackgroundShape = kShapeItems[std::max(0, shapeBox_->currentIndex())].shape;
    if (hooks_.applyBackgroundColourAndShape) {
        hooks_.applyBackgroundColourAndShape();
    }
    settings_.BackgroundTexture = textureBox_->currentText().toStdString();
    if (hooks_.applyBackgroundTexture) {
        hooks_.applyBackgroundTexture(settings_.BackgroundTexture);
    }
    // An empty name asks for no skin change.
    if (hooks_.applySkin && !skinBox_->currentText().isEmpty()) {
        hooks_.applySkin(skinBox_->currentText().toStdString());
    }
    if (hooks_.setAlwaysOnTop) {
        hooks_.setAlwaysOnTop(alwaysOnTop_->isChecked());
    }
}

void ConfigurationDialog::Apply() {
    // Text typed into the in-cell box counts as entered.
    if (grid_->EditorHasPendingText()) {
        grid_->CommitEditor();
    }
    ApplyDeferred();
    dirty_ = false;
}

void ConfigurationDialog::Ok() {
    // Has to come before the flag is tested: the commit can report an edit, which sets the flag.
    if (grid_->EditorHasPendingText()) {
        grid_->CommitEditor();
    }
    // Ok applies without clearing the changed flag: only Apply clears it.
    if (dirty_) {
        ApplyDeferred();
    }
    CloseDialog();
}

// Hides the dialog without destroying it, and takes back nothing that was already stored.
void ConfigurationDialog::CloseDialog() {
    grid_->HideEditor();
    hide();
}

void ConfigurationDialog::ChooseBackgroundColour() {
    if (const std::optional<QColor> chosen = hooks_.chooseColour(swatch_->Colour())) {
        swatch_->SetColour(*chosen);
        MarkDirty();
    }
}

// Works at once, without waiting for Apply.
void ConfigurationDialog::ApplyTextureText() {
    settings_.BackgroundTexture = textureBox_->currentText().toStdString();
    if (hooks_.applyBackgroundTexture) {
        hooks_.applyBackgroundTexture(settings_.BackgroundTexture);
    }
    MarkDirty();
}

void ConfigurationDialog::BrowseTexture() {
    if (const std::optional<QString> chosen = hooks_.choosePicture()) {
        textureBox_->setEditText(*chosen);
        // Setting the text from code emits no activated signal, so the new path is applied by
        // hand.
        ApplyTextureText();
    }
}

void ConfigurationDialog::AutoHideClicked(int kind, bool hidden) {
    // Any kind other than 1 and 2 means the scroll bars.
    bool& setting = kind == 1   ? settings_.HideCaption
                    : kind == 2 ? settings_.HideObjectsBar
                                : settings_.HideScrollBars;
    setting = hidden;
    if (hooks_.setAutoHide) {
        hooks_.setAutoHide(kind, hidden);
    }
}

void ConfigurationDialog::DemoSecondsPicked(int index) {
    const std::optional<int> seconds = ReadWholeNumber(demoSeconds_->itemText(index));
    // The limit keeps the product below within int: 2147483 seconds is the most that fits as
    // milliseconds.
    if (!seconds || *seconds <= 0 || *seconds > INT32_MAX / 1000) {
        return;
    }
    settings_.DemoTimePerObject = *seconds * 1000;
    if (hooks_.setDemoObjectTimer) {
        hooks_.setDemoObjectTimer(settings_.DemoTimePerObject);
    }
}

// Sees the keys the focused control left unused: a focused button takes Enter itself, and the
// texture box's Enter is stopped in eventFilter.
void ConfigurationDialog::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Ok();
            return;
        case Qt::Key_Escape:
            CloseDialog();
            return;
        default:
            QWidget::keyPressEvent(event);
    }
}

void ConfigurationDialog::resizeEvent(QResizeEvent*) {
    const int w = width();
    const int h = height();
    titleBar_->setGeometry(1, 1, w - 2, kTitleBarHeight);
    // At height 342 the pages get 342 - 25 - 56 = 261 pixels and end at 286. They take up all
    // extra height, while the check box and buttons keep their distance from the bottom.
    pages_->setGeometry(1, kPagesTop, w - 2, h - kPagesTop - kBelowPages);
    alwaysOnTop_->setGeometry(3, h - kCheckBoxFromBottom, alwaysOnTop_->sizeHint().width(),
                              alwaysOnTop_->sizeHint().height());
    ok_->move(40, h - kButtonsFromBottom);
    apply_->move(141, h - kButtonsFromBottom);
    close_->move(236, h - kButtonsFromBottom);
}

void ConfigurationDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(paint::ToQColor(kFrameColour));
    // An outline one pixel wide reaches one pixel past the rectangle's width and height, hence the
    // -1. The title bar and pages keep 1 pixel clear on each side so that it shows.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (reportShown_) {
        // One report for each showing; later repaints print nothing.
        reportShown_ = false;
        // The children paint after the window itself, in the same pass.
        QTimer::singleShot(0, this, [] {
            std::fprintf(stderr, "tesmo: dialog shown %u\n", platform::TickCount());
        });
    }
}

// Also covers hiding that does not go through CloseDialog. When it does, HideEditor runs twice and
// must bear that.
void ConfigurationDialog::hideEvent(QHideEvent* event) {
    grid_->HideEditor();
    QWidget::hideEvent(event);
}

bool ConfigurationDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == swatchLabel_ && event->type() == QEvent::MouseButtonPress) {
        ChooseBackgroundColour();
        return true;
    }
    if (watched == textureBox_ || watched == textureBox_->lineEdit()) {
        if (event->type() == QEvent::MouseButtonPress) {
            // A press counts as a change even if nothing is picked or typed afterwards; Ok then
            // applies the same values again.
            MarkDirty();
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                ApplyTextureText();
                // Stops here, or Enter could go on to keyPressEvent, which takes it as Ok and
                // closes the dialog.
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace tesmo
