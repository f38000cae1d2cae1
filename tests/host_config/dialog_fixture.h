#pragma once
// A configuration dialog on Qt's offscreen platform whose hooks record what
// it asks of the host, and whose choosers answer what the test set.

#include <gtest/gtest.h>

#include <QColor>
#include <QComboBox>
#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/config/configuration_dialog.h"
#include "host/start/settings.h"

namespace tesmo {

struct SentValues {
    int ownerObject = 0;
    int ownerParam = 0;
    std::string values;
    bool operator==(const SentValues&) const = default;
};

class DialogTest : public ::testing::Test {
public:
    DialogTest() { MakeDialog(); }
    // A new dialog over the same settings and recorders.
    void MakeDialog();

    // What the dialog asked of the host, in order ("texture:x", "timer:45000", ...).
    std::vector<std::string> calls;
    std::vector<SentValues> sent;
    // What the choosers answer; nullopt is a cancel. The last filter and
    // initial colour they were given.
    std::optional<QColor> colourAnswer;
    std::optional<QString> fileAnswer;
    std::optional<QString> pictureAnswer;
    std::vector<QString> fileFilters;
    std::vector<QColor> initialColours;
    int pictureChoosers = 0;
    bool objectLoaded = true;
    bool onTop = false;
    QStringList skins = {"default", "metal", "wood"};

    Settings settings;
    std::unique_ptr<ConfigurationDialog> dialog;

    template <typename T>
    T* Find(const char* name) {
        T* found = dialog->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
};

// Picks item index of a list as a user does.
void Pick(QComboBox* box, int index);
void Pick(QComboBox* box, const QString& text);
// A key press sent to widget, passed on to its parents while unhandled.
void PressKey(QWidget* widget, int key);

}  // namespace tesmo
