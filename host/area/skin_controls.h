#pragma once
// Which controls of a window a skin can cover: every button or panel whose
// object name begins with "lk_". The skin's face files are named after the
// rest of that name ("lk_set" takes "kn_set.bmp", "ko_set.bmp", "kp_set.bmp").

#include <QString>

#include <vector>

class QWidget;

namespace tesmo {

// A window holds at most this many skinned controls; the rest stay plain.
inline constexpr int kMostSkinnedControls = 20;

struct SkinnableControl {
    QWidget* Plain = nullptr;
    // The face files' base name.
    QString BaseName;
    // A push button (clicked through) rather than a panel (mouse events
    // handed through).
    bool IsButton = false;
};

// The base name of a skinnable control's object name: the text after "lk_",
// cut before its first "_"; empty when the name does not begin with "lk_".
QString SkinBaseName(const QString& objectName);

// The skinnable controls below root, at most `limit`, in the order a skin
// numbers them: the children of each widget from the last to the first, and
// inside each child its own controls before the child itself.
std::vector<SkinnableControl> FindSkinnableControls(QWidget& root,
                                                    int limit = kMostSkinnedControls);

}  // namespace tesmo
