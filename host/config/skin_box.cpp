/*
 * Fills a combo box from the list callback at each drop-down, keeping the current choice by exact,
 * case-sensitive name.
 */
#include "host/config/skin_box.h"

namespace tesmo {

SkinBox::SkinBox(std::function<QStringList()> listSkins, QWidget* parent)
    : QComboBox(parent), listSkins_(std::move(listSkins)) {
    setMaxVisibleItems(12);
}

void SkinBox::Refill() {
    const QString chosen = currentText();
    clear();
    addItems(listSkins_());
    // A name that has gone gives index -1, which leaves the box with nothing chosen.
    setCurrentIndex(findText(chosen, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

bool SkinBox::Choose(const QString& name) {
    const int index = findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) {
        return false;
    }
    setCurrentIndex(index);
    return true;
}

void SkinBox::showPopup() {
    Refill();
    QComboBox::showPopup();
}

}  // namespace tesmo
