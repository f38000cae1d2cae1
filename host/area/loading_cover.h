#pragma once
// The cover an area window puts over its view while objects load, so the
// half-built scene is never seen: a still picture the size of the view and,
// near the bottom, the "Loading..." banner.

#include <QPixmap>
#include <QRect>

#include <string>

class QLabel;
class QObject;
class QWidget;

namespace tesmo {

// The overlay the "Loading..." banner is rendered from.
inline constexpr const char* kLoadingBannerOverlay =
    "  Loading...|>fn:Times New Roman|fs:31|ft:i|x:145|y:34|fc:8388608|bc:16777215|bd:16756834|"
    "sh:3|bt:fz";

class LoadingCover {
public:
    // Makes the (hidden) cover and banner as children of window; the window
    // sees the cover's events through eventFilter.
    LoadingCover(QWidget& window, QObject* eventFilter);

    // Covers the view with picture and shows the banner, and paints them at
    // once.
    void Show(const QPixmap& picture, const QRect& view);
    void Hide();
    bool Shown() const;
    // The view moved or resized.
    void Place(const QRect& view);
    // Over the bars again after they were raised.
    void Raise();
    bool IsCover(const QObject* object) const;

private:
    QWidget& window_;
    QLabel* cover_ = nullptr;
    QLabel* banner_ = nullptr;
    QPixmap bannerPicture_;  // read on first use
};

}  // namespace tesmo
