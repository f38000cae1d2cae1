/*
 * Builds a ConfigurationDialog whose hooks write its requests into the fixture's recorders and
 * answer from the fixture's fields, and feeds widgets synthetic input. The hooks capture the
 * fixture and read those fields when called, so a test can change an answer after the dialog
 * exists.
 */
#include "tests/host_config/dialog_fixture.h"

#include <QApplication>
#include <QKeyEvent>

namespace tesmo {

void DialogTest::MakeDialog() {
    // The old dialog is destroyed before its successor is built, so two never share the settings
    // at once.
    dialog.reset();
    ConfigurationHooks hooks;
    hooks.setAutoHide = [this](int kind, bool hidden) {
        calls.push_back("autohide:" + std::to_string(kind) + (hidden ? ":on" : ":off"));
    };
    hooks.setDemoObjectTimer = [this](int ms) { calls.push_back("timer:" + std::to_string(ms)); };
    hooks.applyBackgroundTexture = [this](const std::string& t) {
        calls.push_back("texture:" + t);
    };
    hooks.applyBackgroundColourAndShape = [this] { calls.push_back("background"); };
    hooks.applySkin = [this](const std::string& name) { calls.push_back("skin:" + name); };
    hooks.setAlwaysOnTop = [this](bool on) { calls.push_back(on ? "ontop:on" : "ontop:off"); };
    hooks.alwaysOnTop = [this] { return onTop; };
    hooks.anyObjectLoaded = [this] { return objectLoaded; };
    hooks.sendSettingsApplied = [this](int object, int param, const std::string& values) {
        sent.push_back({object, param, values});
    };
    hooks.chooseColour = [this](QColor initial) {
        initialColours.push_back(initial);
        return colourAnswer;
    };
    hooks.chooseFile = [this](QString filter) {
        fileFilters.push_back(filter);
        return fileAnswer;
    };
    hooks.choosePicture = [this] {
        ++pictureChoosers;
        return pictureAnswer;
    };
    hooks.listSkins = [this] { return skins; };
    dialog = std::make_unique<ConfigurationDialog>(settings, std::move(hooks));
}

void Pick(QComboBox* box, int index) {
    // findText gives -1 for an unknown text; the failed assertion leaves only this function, and
    // the calling test runs on.
    ASSERT_GE(index, 0);
    box->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt keeps for user choices.
    emit box->activated(index);
}

void Pick(QComboBox* box, const QString& text) {
    Pick(box, box->findText(text));
}

void PressKey(QWidget* widget, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

}  // namespace tesmo
