/*
 * Shows options as rows of name and value and edits the values through one combo box and one
 * browse button laid over the viewport. SetOptions fills options_, and the delegate paints
 * straight from it. A mouse press leads to ClickCell and a double click to DoubleClickCell, which
 * open the box with ShowEditor or ask a chooser hook. Picks, entered text and chosen files or
 * colours end in SetValue, which stores the text and repaints. selectedRow_ ties the open box to
 * its row, so it has to be set before EditorPicked, CommitEditor or Browse can write anything.
 */
#include "host/config/options_grid.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>

#include "host/config/option_values.h"
#include "host/paint/image/colour_ref.h"

namespace tesmo {

namespace {

// The grid's colours as the system stored them (0x00BBGGRR).
constexpr paint::ColourRef kHeaderColour = 0xB5DAE8;
constexpr paint::ColourRef kNameColour = 0xD8F3F5;
constexpr paint::ColourRef kValueColour = 0xEEFAFB;

constexpr int kRowHeight = 21;
constexpr int kNameColumnWidth = 80;
constexpr int kBrowseButtonWidth = 23;
constexpr int kSwatchWidth = 60;

const QStringList kPathItems = {"none", "Desktop Wallpaper", "Randomize"};

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

// Clears a flag when the handler that set it returns, however it returns.
class ReentryGuard {
public:
    explicit ReentryGuard(bool& flag) : flag_(flag) { flag_ = true; }
    ~ReentryGuard() { flag_ = false; }
    // A copy would clear the flag when it is destroyed, while the first handler is still running.
    ReentryGuard(const ReentryGuard&) = delete;
    ReentryGuard& operator=(const ReentryGuard&) = delete;

private:
    bool& flag_;
};

// Cells are drawn from the grid's options and not from table items, so a changed value needs only
// a viewport update to appear.
class OptionCellDelegate : public QStyledItemDelegate {
public:
    explicit OptionCellDelegate(OptionsGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& style,
               const QModelIndex& index) const override {
        const auto& options = grid_->Options();
        // SetOptions replaces the options before it changes the row count, so the table can
        // briefly have more rows than there are options.
        if (index.row() < 0 || index.row() >= static_cast<int>(options.size())) {
            return;
        }
        const protocol::SettingOption& option = options[static_cast<std::size_t>(index.row())];
        const QRect cell = style.rect;
        const bool isName = index.column() == 0;
        painter->save();
        painter->fillRect(cell, paint::ToQColor(isName ? kNameColour : kValueColour));
        painter->setFont(style.font);
        painter->setPen(Qt::black);
        const std::optional<std::uint32_t> colour =
            !isName && option.type == kColourOption ? ReadColourText(option.value) : std::nullopt;
        if (colour) {
            // The swatch is centred: in a cell 200 pixels wide it starts 70 pixels from the left
            // edge.
            const QRect swatch(cell.left() + (cell.width() - kSwatchWidth) / 2, cell.top() + 1,
                               kSwatchWidth, cell.height() - 2);
            painter->setBrush(paint::ToQColor(*colour));
            // A one-pixel pen draws the right and bottom edges just outside the rectangle it is
            // given, so the rectangle is made one pixel smaller each way.
            painter->drawRect(swatch.adjusted(0, 0, -1, -1));
        } else {
            // A colour that is not a number is shown as the text it is.
            const std::string text = isName                         ? option.name
                                     : option.type == kChoiceOption ? CurrentChoice(option.value)
                                                                    : option.value;
            const QRect area = cell.adjusted(3, 0, -2, 0);
            const QString shown =
                style.fontMetrics.elidedText(Text(text), Qt::ElideRight, area.width());
            painter->drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shown);
        }
        painter->restore();
    }

private:
    OptionsGrid* grid_;
};

}  // namespace

// The box and the button are children of the viewport, so cell rectangles can be used as their
// geometry without conversion, and Qt deletes them with it.
OptionsGrid::OptionsGrid(OptionsGridHooks hooks, QWidget* parent)
    : QTableWidget(parent),
      hooks_(std::move(hooks)),
      editor_(new QComboBox(viewport())),
      browse_(new QPushButton("...", viewport())) {
    QFont font("Arial");
    font.setPixelSize(16);
    setFont(font);
    setToolTip("double click to change");
    setColumnCount(2);
    setHorizontalHeaderLabels({"options", "values"});
    // Qt's own cell editing stays off because the mouse handlers open the shared box instead.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setWordWrap(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setItemDelegate(new OptionCellDelegate(this));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, paint::ToQColor(kValueColour));
    setPalette(palette);

    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    QHeaderView* header = horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setDefaultAlignment(Qt::AlignCenter);
    header->setHighlightSections(false);
    header->setSectionsClickable(false);
    header->setFixedHeight(kRowHeight + 1);
    const QString headerColour = paint::ToQColor(kHeaderColour).name();
    header->setStyleSheet(QString("QHeaderView { background-color: %1; }"
                                  " QHeaderView::section { background-color: %1; color: black;"
                                  " font-weight: bold; border: none;"
                                  " border-right: 1px solid #a0a0a0;"
                                  " border-bottom: 1px solid #a0a0a0; padding: 0px; }")
                              .arg(headerColour));
    setColumnWidth(0, kNameColumnWidth);
    setColumnWidth(1, 195);
    connect(header, &QHeaderView::sectionResized, this, [this](int section, int, int) {
        // FitValueColumn resizes section 1 itself, so only the name column is followed here. The
        // box is hidden because its geometry is set once, when it opens, and would no longer match
        // the cell.
        if (section == 0) {
            FitValueColumn();
            HideEditor();
        }
    });

    // A little smaller than the cells' text, so the box fits in its row.
    QFont editorFont = font;
    editorFont.setPixelSize(14);
    editor_->setFont(editorFont);
    editor_->hide();
    editor_->setInsertPolicy(QComboBox::NoInsert);
    editor_->setMaxVisibleItems(12);
    editor_->installEventFilter(this);
    // activated comes from the user's picks and not from setCurrentIndex, so filling the box in
    // ShowEditor does not write a value.
    connect(editor_, &QComboBox::activated, this, &OptionsGrid::EditorPicked);
    browse_->hide();
    // A mouse click on the button leaves the keyboard focus where it was, in the box.
    browse_->setFocusPolicy(Qt::TabFocus);
    connect(browse_, &QPushButton::clicked, this, &OptionsGrid::Browse);
    // The box does not move with the rows, so scrolling closes it.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &OptionsGrid::HideEditor);
}

void OptionsGrid::SetOptions(std::vector<protocol::SettingOption> options) {
    // The box is closed and its row forgotten before the options change; otherwise text meant for
    // an old row could be written into a new one.
    HideEditor();
    selectedRow_ = -1;
    options_ = std::move(options);
    setRowCount(static_cast<int>(options_.size()));
    FitNameColumn();
    viewport()->update();
}

// The row is not checked here, so callers must pass one within options_. Edited is not called
// either; the handlers do that themselves.
void OptionsGrid::SetValue(int row, const std::string& value) {
    options_[static_cast<std::size_t>(row)].value = value;
    viewport()->update();
}

// Reports that the user touched an option, not that its value differs: the handlers call it before
// they change anything, so a cancelled chooser still counts.
void OptionsGrid::Edited() {
    if (hooks_.edited) {
        hooks_.edited();
    }
}

void OptionsGrid::ClickCell(int row, int column) {
    (void)column;  // every cell of a row edits that row's value
    if (inClick_ || row < 0 || row >= static_cast<int>(options_.size())) {
        return;
    }
    // A click that arrives while the chooser hook is still running returns at once instead of
    // opening a second chooser.
    ReentryGuard guard(inClick_);
    // Hiding the box does not store text typed into it; CommitEditor has to be called for that.
    HideEditor();
    Edited();
    const protocol::SettingOption& option = options_[static_cast<std::size_t>(row)];
    if (IsPathOption(option.type)) {
        // Path options open their box on a single press, with the present value as editable text
        // even when it is not one of the fixed items.
        ShowEditor(row, kPathItems, Text(option.value), true, 1);
        return;
    }
    // Takes back the draggable name column that a double click turns on. A path row returns above
    // and leaves it as it is.
    horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    if (option.type == kColourOption && hooks_.chooseColour) {
        // A colour that is not a number starts the chooser at black, so the
        // user can still give the option a colour.
        const std::optional<std::uint32_t> colour = ReadColourText(option.value);
        const QColor initial = colour ? paint::ToQColor(*colour) : QColor(Qt::black);
        if (const std::optional<QColor> chosen = hooks_.chooseColour(initial)) {
            // The number is stored as decimal text with red in the lowest byte, so pure red
            // becomes "255". A cancelled chooser leaves the old text.
            SetValue(row, std::to_string(paint::FromQColor(*chosen)));
        }
    }
}

// The first press of a double click has already gone through ClickCell, so a path row's box is
// open by now. Colour and picture options get nothing further here than the edited report and the
// draggable column.
void OptionsGrid::DoubleClickCell(int row, int column) {
    (void)column;
    if (inDoubleClick_ || row < 0 || row >= static_cast<int>(options_.size())) {
        return;
    }
    ReentryGuard guard(inDoubleClick_);
    Edited();
    // Lets the user drag the name column wider until a later click fixes it again.
    horizontalHeader()->setSectionResizeMode(0, QHeaderView::Interactive);
    const protocol::SettingOption& option = options_[static_cast<std::size_t>(row)];
    if (option.type == kFileOption) {
        ChooseFileFor(row);
    } else if (option.type == kViewOption) {
        fileFilter_ = kViewFileFilter;
        ChooseFileFor(row);
    } else if (option.type == kChoiceOption) {
        QStringList choices;
        for (const std::string& choice : ChoicesOf(option.value)) {
            choices << Text(choice);
        }
        // The box is not editable, so only listed choices can be picked. If the current value is
        // not among them, the box starts with nothing selected.
        ShowEditor(row, choices, Text(CurrentChoice(option.value)), false, 0);
    }
}

void OptionsGrid::ChooseFileFor(int row) {
    if (!hooks_.chooseFile) {
        return;
    }
    if (const std::optional<QString> chosen = hooks_.chooseFile(fileFilter_)) {
        SetValue(row, chosen->toStdString());
        // The open box must show the new path too. With the old text left in it,
        // EditorHasPendingText would report a difference and CommitEditor would write the old path
        // back over the chosen one.
        if (!editor_->isHidden() && selectedRow_ == row && editor_->isEditable()) {
            editor_->setEditText(*chosen);
        }
    }
}

// Opens the shared box over the value cell of a row, which must be within options_. The order
// matters: the editable state decides whether a line edit exists, and the text is set last because
// filling the list and choosing an index change it.
void OptionsGrid::ShowEditor(int row, const QStringList& items, const QString& text, bool editable,
                             int topOffset) {
    selectedRow_ = row;
    editor_->setEditable(editable);
    editor_->clear();
    editor_->addItems(items);
    // A text that is not in the list gives index -1, which empties the box; for an editable box
    // setEditText below puts the text back.
    editor_->setCurrentIndex(editor_->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
    if (editable) {
        editor_->setInsertPolicy(QComboBox::NoInsert);
        // Switching to a fixed list discards the line edit, so each editable opening has to
        // install the filter on the present one. Without it Enter would not reach CommitEditor.
        editor_->lineEdit()->installEventFilter(this);
        editor_->setEditText(text);
    }
    const QRect cell = visualRect(model()->index(row, 1));
    const int height = cell.height() + 1;
    editor_->setGeometry(cell.left(), cell.top() + topOffset, cell.width(), height);
    editor_->show();
    editor_->raise();
    editor_->setFocus();
    if (IsPathOption(options_[static_cast<std::size_t>(row)].type)) {
        // The button stands just right of the cell, in the strip that FitValueColumn keeps free.
        browse_->setGeometry(cell.right() + 1, cell.top() + topOffset, kBrowseButtonWidth,
                             height - 2);
        browse_->show();
        browse_->raise();
    } else {
        browse_->hide();
    }
}

void OptionsGrid::EditorPicked(int index) {
    if (selectedRow_ < 0 || selectedRow_ >= static_cast<int>(options_.size()) || index < 0) {
        return;
    }
    Edited();
    const int row = selectedRow_;
    const QString picked = editor_->itemText(index);
    const protocol::SettingOption& option = options_[static_cast<std::size_t>(row)];
    if (option.type == kChoiceOption) {
        // A choice is finished once picked, so the box closes. A path box stays open so that the
        // picked text can still be changed.
        HideEditor();
        SetValue(row, WithCurrentChoice(option.value, picked.toStdString()));
    } else {
        SetValue(row, picked.toStdString());
    }
}

// Stores what the open box shows; with a hidden box it does nothing, so it may be called at any
// time.
void OptionsGrid::CommitEditor() {
    if (editor_->isHidden() || selectedRow_ < 0 ||
        selectedRow_ >= static_cast<int>(options_.size())) {
        return;
    }
    Edited();
    const int row = selectedRow_;
    const std::string text = editor_->currentText().toStdString();
    const protocol::SettingOption& option = options_[static_cast<std::size_t>(row)];
    if (option.type == kChoiceOption) {
        HideEditor();
        // The text is empty when the current value was not among the choices and nothing was
        // picked; storing it would wipe that value. A path, by contrast, may be emptied.
        if (!text.empty()) {
            SetValue(row, WithCurrentChoice(option.value, text));
        }
    } else {
        SetValue(row, text);
    }
}

bool OptionsGrid::EditorHasPendingText() const {
    // A choice box is never pending, since its picks are stored as they are made.
    if (editor_->isHidden() || !editor_->isEditable() || selectedRow_ < 0 ||
        selectedRow_ >= static_cast<int>(options_.size())) {
        return false;
    }
    return editor_->currentText().toStdString() !=
           options_[static_cast<std::size_t>(selectedRow_)].value;
}

void OptionsGrid::Browse() {
    if (selectedRow_ < 0 || selectedRow_ >= static_cast<int>(options_.size())) {
        return;
    }
    Edited();
    const int row = selectedRow_;
    const std::string& kind = options_[static_cast<std::size_t>(row)].type;
    // Stays empty when the chooser is cancelled or its hook is not set, and then both the box and
    // the value keep their text.
    std::optional<QString> chosen;
    if (kind == kFileOption && hooks_.chooseFile) {
        chosen = hooks_.chooseFile(fileFilter_);
    } else if (kind == kPictureOption && hooks_.choosePicture) {
        chosen = hooks_.choosePicture();
    }
    if (chosen) {
        editor_->setEditText(*chosen);
        SetValue(row, chosen->toStdString());
    }
}

// The text and selectedRow_ stay as they are, which is why CommitEditor and EditorHasPendingText
// test for a hidden box first.
void OptionsGrid::HideEditor() {
    editor_->hide();
    browse_->hide();
}

void OptionsGrid::FitNameColumn() {
    // Names are shown whole where they fit in half the grid; the values keep the rest.
    int widest = kNameColumnWidth;
    for (const protocol::SettingOption& option : options_) {
        widest = std::max(widest, fontMetrics().horizontalAdvance(Text(option.name)) + 8);
    }
    // In a viewport 300 wide, a name needing 188 pixels gets 150 and is cut with an ellipsis; the
    // column never goes below 80.
    setColumnWidth(0, std::min(widest, std::max(kNameColumnWidth, viewport()->width() / 2)));
    // Needed even though a resized name column triggers it, because no signal comes when the name
    // column keeps its width.
    FitValueColumn();
}

void OptionsGrid::FitValueColumn() {
    // With 300 pixels and a name column of 150 the values get 124, leaving room for the browse
    // button. A very narrow grid still gives them the width of a swatch.
    const int width = viewport()->width() - columnWidth(0) - kBrowseButtonWidth - 3;
    setColumnWidth(1, std::max(kSwatchWidth, width));
}

void OptionsGrid::mousePressEvent(QMouseEvent* event) {
    QTableWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid()) {
        ClickCell(index.row(), index.column());
    } else {
        // A press below the last row closes the box.
        HideEditor();
    }
}

void OptionsGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableWidget::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid()) {
        DoubleClickCell(index.row(), index.column());
    }
}

void OptionsGrid::resizeEvent(QResizeEvent* event) {
    QTableWidget::resizeEvent(event);
    HideEditor();
    FitValueColumn();
}

bool OptionsGrid::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Resize) {
        // The name column's limit is half the viewport, so a new width means measuring again. This
        // also replaces a width the user dragged.
        FitNameColumn();
    }
    return QTableWidget::viewportEvent(event);
}

bool OptionsGrid::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        (watched == editor_ || watched == editor_->lineEdit())) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            CommitEditor();
            // Enter is used up here, so it does not travel on to the box or to the windows around
            // the grid.
            return true;
        }
    }
    return QTableWidget::eventFilter(watched, event);
}

void OptionsGrid::hideEvent(QHideEvent* event) {
    // A child of a hidden widget does not itself count as hidden, so without this the box would
    // still pass for open in CommitEditor and reappear with the grid.
    HideEditor();
    QTableWidget::hideEvent(event);
}

}  // namespace tesmo
