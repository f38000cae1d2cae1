#pragma once
// The grid of options a thing publishes for its object: a name and a value
// per row, edited in the grid as the option's kind says (paths in an in-cell
// box with a "..." button, colours with the colour chooser, choice lists in
// an in-cell list; other kinds are shown only). The header row is the grid's
// own header, so option i is row i of the table.

#include <QColor>
#include <QTableWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shared/protocol/settings_page.h"

class QComboBox;
class QPushButton;

namespace tesmo {

struct OptionsGridHooks {
    std::function<std::optional<QColor>(QColor initial)> chooseColour;
    std::function<std::optional<QString>(QString filter)> chooseFile;
    std::function<std::optional<QString>()> choosePicture;
    // Any click, double click, pick, Enter or "..." in the grid: the dialog's
    // deferred settings count as changed.
    std::function<void()> edited;
};

// The file chooser's filter for view files.
inline constexpr char kViewFileFilter[] = "views (*.txt);;any file (*)";

class OptionsGrid : public QTableWidget {
    Q_OBJECT
public:
    OptionsGrid(OptionsGridHooks hooks, QWidget* parent);

    // Shows these options (and hides the in-cell editor).
    void SetOptions(std::vector<protocol::SettingOption> options);
    const std::vector<protocol::SettingOption>& Options() const { return options_; }

    // What a left click / double click on that cell does; row is the option's index.
    void ClickCell(int row, int column);
    void DoubleClickCell(int row, int column);

    // The in-cell box's text goes into the row it edits, as Enter in it does.
    void CommitEditor();
    // Whether the in-cell box holds text that its row does not have yet.
    bool EditorHasPendingText() const;
    void HideEditor();

    QComboBox* Editor() const { return editor_; }
    QPushButton* BrowseButton() const { return browse_; }
    // The option the in-cell box edits; -1 when none.
    int SelectedOptionRow() const { return selectedRow_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void SetValue(int row, const std::string& value);
    void ShowEditor(int row, const QStringList& items, const QString& text, bool editable,
                    int topOffset);
    void EditorPicked(int index);
    void Browse();
    void ChooseFileFor(int row);
    void FitNameColumn();
    void FitValueColumn();
    void Edited();

    OptionsGridHooks hooks_;
    std::vector<protocol::SettingOption> options_;
    QComboBox* editor_;
    QPushButton* browse_;
    int selectedRow_ = -1;
    // The file chooser keeps the last filter it was given, as one shared
    // chooser does: after a view option, file options see views first too.
    QString fileFilter_;
    bool inClick_ = false;
    bool inDoubleClick_ = false;
};

}  // namespace tesmo
