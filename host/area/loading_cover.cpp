#include "host/area/loading_cover.h"

#include <QFileInfo>
#include <QLabel>
#include <QWidget>

#include <algorithm>

#include "host/paint/overlay/text_overlay.h"

namespace tesmo {

LoadingCover::LoadingCover(QWidget& window, QObject* eventFilter) : window_(window) {
    cover_ = new QLabel(&window);
    cover_->setScaledContents(true);
    cover_->hide();
    cover_->installEventFilter(eventFilter);
    banner_ = new QLabel(&window);
    banner_->setScaledContents(true);
    banner_->hide();
}

void LoadingCover::Show(const QPixmap& picture, const QRect& view, const std::string& programDir) {
    cover_->setPixmap(picture);
    cover_->setGeometry(view);
    cover_->show();
    cover_->raise();

    // The banner file is rendered once and reused until the host deletes it at
    // close; the window keeps its picture after the first load.
    if (bannerPicture_.isNull()) {
        const std::string bannerFile = programDir + kLoadingBannerName;
        const QString bannerPath = QString::fromLocal8Bit(bannerFile.c_str());
        if (!QFileInfo::exists(bannerPath)) {
            paint::RenderTextOverlay(kLoadingBannerOverlay, bannerPath);
        }
        bannerPicture_.load(bannerPath);
    }
    if (!bannerPicture_.isNull()) {
        const QSize size(std::clamp(bannerPicture_.width(), 60, 230),
                         std::clamp(bannerPicture_.height(), 20, 40));
        banner_->setPixmap(bannerPicture_);
        banner_->setGeometry((window_.width() - size.width()) / 2,
                             window_.height() - size.height() - 24, size.width(), size.height());
        banner_->show();
        banner_->raise();
    }
}

void LoadingCover::Hide() {
    cover_->hide();
    banner_->hide();
}

bool LoadingCover::Shown() const {
    return cover_->isVisible();
}

void LoadingCover::Place(const QRect& view) {
    cover_->setGeometry(view);
}

void LoadingCover::Raise() {
    cover_->raise();
}

bool LoadingCover::IsCover(const QObject* object) const {
    return object == cover_;
}

}  // namespace tesmo
