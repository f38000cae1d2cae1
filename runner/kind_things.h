#pragma once
// The part of each kind of thing that the runner itself carries: its
// settings, how they reach the settings file and page, and what applying them
// sends to the model. The behaviour on clicks, keys and ticks is added by
// deriving from these classes (see thing.h).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runner/thing.h"
#include "runner/thing_settings.h"

namespace tesmo::runner {

// A thing whose model parts are found by name once its part list arrived.
// Before that every name gives part 0, which the host ignores.
class ModelThing : public Thing {
public:
    // Keeps the list; a kind that overrides this calls it first.
    void PartListArrived(ThingLink& link, std::string_view partList) override;

protected:
    std::int32_t Part(std::string_view name) const;
    const std::string& PartList() const { return partList_; }

private:
    std::string partList_;
};

class CalculatorThingBase : public ModelThing {
public:
    ThingKind Kind() const override { return ThingKind::Calculator; }
    bool HasSettings() const override { return true; }
    std::vector<std::string> SettingsFileLines() const override;
    // Applies the file only when it had at least four lines.
    void SettingsFileLoaded(ThingLink& link, const std::vector<std::string>& lines) override;
    std::string SettingsPage() const override;
    void SettingsApplied(ThingLink& link, const std::vector<std::string>& values) override;

    const CalculatorSettings& Settings() const { return settings_; }

protected:
    // The casing (body and lid) in the main colour, the panel picture in the
    // lid's insert, and the keys in their colours.
    void ApplyLook(ThingLink& link);
    // The keys in the number, other and memory keys colours (Clear keeps its face).
    void ColourKeys(ThingLink& link);

private:
    CalculatorSettings settings_;
};

// The script parameters of the clock's dial face: the third switches the
// script's own background on when the face picture is no existing file.
std::string ClockFaceScriptParameters(bool facePictureExists);

class ClockThingBase : public ModelThing {
public:
    explicit ClockThingBase(std::string runnerDir) : runnerDir_(std::move(runnerDir)) {}
    ThingKind Kind() const override { return ThingKind::Clock; }
    bool HasSettings() const override { return true; }
    std::vector<std::string> SettingsFileLines() const override;
    void SettingsFileLoaded(ThingLink& link, const std::vector<std::string>& lines) override;
    std::string SettingsPage() const override;
    void SettingsApplied(ThingLink& link, const std::vector<std::string>& values) override;

    const ClockSettings& Settings() const { return settings_; }

protected:
    // The frame's colour, the frame picture in the ring between frame and
    // dial, and the face painted over its picture.
    void ApplyLook(ThingLink& link);
    // The clock's display: forget what it shows, so the next refresh paints it.
    virtual void ForgetDisplayText() {}
    // The clock's display: show the time now.
    virtual void RefreshDisplay(ThingLink&) {}

private:
    std::string runnerDir_;
    ClockSettings settings_;
};

class CalendarThingBase : public ModelThing {
public:
    ThingKind Kind() const override { return ThingKind::Calendar; }
    bool HasSettings() const override { return true; }
    std::vector<std::string> SettingsFileLines() const override;
    void SettingsFileLoaded(ThingLink& link, const std::vector<std::string>& lines) override;
    std::string SettingsPage() const override;
    void SettingsApplied(ThingLink& link, const std::vector<std::string>& values) override;

    const CalendarSettings& Settings() const { return settings_; }

private:
    CalendarSettings settings_;
};

class ComputerThingBase : public ModelThing {
public:
    ThingKind Kind() const override { return ThingKind::Computer; }
    bool HasSettings() const override { return true; }
    std::vector<std::string> SettingsFileLines() const override;
    void SettingsFileLoaded(ThingLink& link, const std::vector<std::string>& lines) override;
    std::string SettingsPage() const override;
    void SettingsApplied(ThingLink& link, const std::vector<std::string>& values) override;

    const ComputerSettings& Settings() const { return settings_; }

protected:
    // The body, monitor, keyboard and mouse parts in the main colour.
    void ColourParts(ThingLink& link);
    // The screen picture on the monitor, or the plain screen when it names no file.
    void ShowScreenPicture(ThingLink& link);
    // The screen's plain look, without a picture.
    void ShowPlainScreen(ThingLink& link);

private:
    ComputerSettings settings_;
};

class PictureThingBase : public ModelThing {
public:
    ThingKind Kind() const override { return ThingKind::Picture; }
    // Starts 3 by 3 units large.
    void PartListArrived(ThingLink& link, std::string_view partList) override;
    bool HasSettings() const override { return true; }
    std::vector<std::string> SettingsFileLines() const override;
    void SettingsFileLoaded(ThingLink& link, const std::vector<std::string>& lines) override;
    std::string SettingsPage() const override;
    void SettingsApplied(ThingLink& link, const std::vector<std::string>& values) override;

    const PictureSettings& Settings() const { return settings_; }

private:
    PictureSettings settings_;
};

// The desktop has no model file and no settings.
class DesktopThingBase : public ModelThing {
public:
    ThingKind Kind() const override { return ThingKind::Desktop; }
};

// A thing of each kind with the runner's own parts only: settings, and what
// they do to the model.
std::unique_ptr<Thing> MakeKindThing(ThingKind kind, const std::string& runnerDir);

}  // namespace tesmo::runner
