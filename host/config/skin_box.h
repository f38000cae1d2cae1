#pragma once
// The skin list: the skin folder names, read again each time the list drops
// down so a skin added while the host runs shows up.

#include <QComboBox>

#include <functional>

namespace tesmo {

class SkinBox : public QComboBox {
    Q_OBJECT
public:
    SkinBox(std::function<QStringList()> listSkins, QWidget* parent);

    // Reads the names again; the chosen name stays chosen when it is still there.
    void Refill();
    // Chooses the item with exactly that name; false (and no change) when there is none.
    bool Choose(const QString& name);

    void showPopup() override;

private:
    std::function<QStringList()> listSkins_;
};

}  // namespace tesmo
