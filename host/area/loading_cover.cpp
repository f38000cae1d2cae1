#include "host/area/loading_cover.h"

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

void LoadingCover::Show(const QPixmap& picture, const QRect& view) {
    cover_->setPixmap(picture);
    cover_->setGeometry(view);
    cover_->show();
    cover_->raise();

    // The banner is rendered once, in memory, and kept.
    if (bannerPicture_.isNull()) {
        bannerPicture_ = QPixmap::fromImage(paint::RenderTextOverlayImage(kLoadingBannerOverlay));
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
    // What follows (removing objects, starting things) serves only messages
    // until it is done: the cover is painted now, or not before it goes.
    window_.repaint(view.united(banner_->geometry()));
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
