/*
 * Paints a square card for a file or folder: a frame, then an icon, then the name under it. The
 * icon comes from the desktop theme, or is drawn by hand when the theme has none. The name is laid
 * out first as lines plus a font, by trying sizes from large to small and breaking the text anew
 * at each one. The painting step then draws those lines with that same font, so measured and drawn
 * widths agree.
 */
#include "host/protocol/file_card.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QMimeDatabase>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "host/paint/image/pixel_format.h"

namespace tesmo {

namespace {

// Name sizes tried, largest first.
constexpr int kLargestNamePixels = 20;
constexpr int kSmallestNamePixels = 9;
// Where things stand on the card.
constexpr int kCardMargin = (kFileCardSide - kFileCardNameWidth) / 2;
constexpr int kIconTop = 8;
// With a margin of (128 - 116) / 2 = 6, the name box starts at 128 - 6 - 46 = 76, four pixels
// below the icon's lower edge at 8 + 64 = 72.
constexpr int kNameTop = kFileCardSide - kCardMargin - kFileCardNameHeight;
static_assert(kNameTop >= kIconTop + kFileCardIconSide, "the name box lies under the icon");

// The size is set in pixels, not points, because the card's boxes are in pixels and must not
// depend on the screen's resolution.
QFont NameFont(int pixels) {
    QFont font(QStringLiteral("Sans Serif"));
    font.setPixelSize(pixels);
    return font;
}

bool IsBreakAfter(QChar c) {
    return c == ' ' || c == '.' || c == '-' || c == '_';
}

// The text in lines no wider than width, every letter kept; empty when not
// even one letter fits.
QStringList BreakIntoLines(const QString& text, const QFontMetrics& metrics, int width) {
    QStringList lines;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        // The whole run is measured again for each added letter, since kerning and shaping make
        // its width differ from the sum of single letters.
        while (end < text.size() &&
               metrics.horizontalAdvance(text.mid(start, end + 1 - start)) <= width) {
            ++end;
        }
        if (end < text.size() && end > start && text[end - 1].isHighSurrogate()) {
            --end;  // a letter made of two halves stays whole
        }
        // Also reached when the step back above gave up the only half that fitted. Returning here
        // keeps the outer loop from running forever without moving start.
        if (end == start) {
            return {};
        }
        // The last line takes all that is left, so no break is looked for in it.
        if (end < text.size()) {
            // A break after a separator in the line's second half reads better
            // than one inside a word.
            for (qsizetype k = end; k > start + (end - start) / 2; --k) {
                // For a line from 0 to 10, k runs from 10 down to 6, so a separator in the first
                // half is ignored and no line gets very short. The separator itself stays at the
                // end of its line.
                if (IsBreakAfter(text[k - 1])) {
                    end = k;
                    break;
                }
            }
        }
        lines << text.mid(start, end - start);
        start = end;
    }
    return lines;
}

// The type's icon from the desktop's icon theme; null when the theme has none.
QIcon ThemeIcon(const QFileInfo& info) {
    const QMimeDatabase types;
    const QMimeType type = types.mimeTypeForFile(info);
    // The icon name of the exact type is tried before the generic one, so a theme with only broad
    // icons still gives a match.
    for (const QString& name : {type.iconName(), type.genericIconName()}) {
        if (!name.isEmpty() && QIcon::hasThemeIcon(name)) {
            return QIcon::fromTheme(name);
        }
    }
    return {};
}

// A folder, or a page with a folded corner and the name's extension on it.
void DrawFallbackIcon(QPainter& painter, const QRect& box, const QFileInfo& info) {
    // The caller goes on painting with the same painter, so pen, brush, font and hint are put back
    // on both ways out.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(box).adjusted(4, 4, -4, -4);
    if (info.isDir()) {
        QPainterPath folder;
        folder.moveTo(r.left(), r.top() + r.height() * 0.2);
        folder.lineTo(r.left() + r.width() * 0.4, r.top() + r.height() * 0.2);
        folder.lineTo(r.left() + r.width() * 0.48, r.top() + r.height() * 0.3);
        folder.lineTo(r.right(), r.top() + r.height() * 0.3);
        folder.lineTo(r.right(), r.bottom() - r.height() * 0.1);
        folder.lineTo(r.left(), r.bottom() - r.height() * 0.1);
        folder.closeSubpath();
        painter.setPen(QPen(QColor(160, 110, 20), 2));
        painter.setBrush(QColor(240, 190, 70));
        painter.drawPath(folder);
        painter.restore();
        return;
    }
    // For the 64 pixel icon box, r is 56 wide, which gives a fold of 16.8 and a page 42.56 wide.
    const qreal fold = r.width() * 0.3;
    const QRectF page(r.left() + r.width() * 0.12, r.top(), r.width() * 0.76, r.height());
    QPainterPath sheet;
    sheet.moveTo(page.topLeft());
    sheet.lineTo(page.right() - fold, page.top());
    sheet.lineTo(page.right(), page.top() + fold);
    sheet.lineTo(page.bottomRight());
    sheet.lineTo(page.bottomLeft());
    sheet.closeSubpath();
    painter.setPen(QPen(QColor(110, 110, 110), 2));
    painter.setBrush(QColor(250, 250, 250));
    painter.drawPath(sheet);
    // The path stays open: the fill closes it by itself, while the pen draws just the two inner
    // edges of the fold.
    QPainterPath corner;
    corner.moveTo(page.right() - fold, page.top());
    corner.lineTo(page.right() - fold, page.top() + fold);
    corner.lineTo(page.right(), page.top() + fold);
    painter.setBrush(QColor(215, 215, 215));
    painter.drawPath(corner);
    // The text after the last dot counts, cut to four letters: "a.tar.gz" gives "GZ" and
    // "a.markdown" gives "MARK".
    const QString extension = info.suffix().left(4).toUpper();
    if (!extension.isEmpty()) {
        const QRectF band(page.left() - 2, page.top() + page.height() * 0.55, page.width() + 4,
                          page.height() * 0.28);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(40, 100, 190));
        painter.drawRect(band);
        // For the 64 pixel icon box the band is 15.68 high, and 70 percent of that, cut to a whole
        // number, is a 10 pixel font.
        QFont font = NameFont(static_cast<int>(band.height() * 0.7));
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(band, Qt::AlignCenter, extension);
    }
    painter.restore();
}

}  // namespace

FileCardName LayOutFileCardName(const QString& name, int width, int height) {
    for (int pixels = kLargestNamePixels; pixels >= kSmallestNamePixels; --pixels) {
        const QFont font = NameFont(pixels);
        const QFontMetrics metrics(font);
        const QStringList lines = BreakIntoLines(name, metrics, width);
        // No lines for a name that has letters means that one letter was too wide. Without the
        // second test, zero lines would pass as a perfect fit. An empty name is accepted at the
        // largest size, with no lines.
        if (lines.size() * metrics.height() <= height && (!lines.isEmpty() || name.isEmpty())) {
            return {lines, font};
        }
    }
    // Too long for the box: as many lines as fit, the last one cut.
    const QFont font = NameFont(kSmallestNamePixels);
    const QFontMetrics metrics(font);
    QStringList lines = BreakIntoLines(name, metrics, width);
    // At least one line is kept even when the box is lower than a line. A height of 46 with lines
    // of 14 gives three.
    const qsizetype most = std::max(1, height / metrics.height());
    if (lines.size() > most) {
        // The last kept line is joined with all the lines after it before cutting. Alone it would
        // fit the width, and no "…" would show that text is lost.
        QString rest;
        for (qsizetype k = most - 1; k < lines.size(); ++k) {
            rest += lines[k];
        }
        lines = lines.mid(0, most);
        lines.last() = metrics.elidedText(rest, Qt::ElideRight, width);
    }
    return {lines, font};
}

QImage PaintFileCard(const std::string& path) {
    const QFileInfo info(QString::fromLocal8Bit(path.c_str()));
    QImage card(kFileCardSide, kFileCardSide, paint::kPaintFormat);
    card.fill(Qt::white);
    QPainter painter(&card);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(190, 190, 190), 2));
    painter.setBrush(Qt::NoBrush);
    // The frame's pen is two pixels wide and centred on the path, so an inset of one pixel keeps
    // the whole stroke on the card.
    painter.drawRoundedRect(QRectF(1, 1, kFileCardSide - 2, kFileCardSide - 2), 8, 8);

    const QRect iconBox((kFileCardSide - kFileCardIconSide) / 2, kIconTop, kFileCardIconSide,
                        kFileCardIconSide);
    const QIcon icon = ThemeIcon(info);
    if (!icon.isNull()) {
        icon.paint(&painter, iconBox);
    } else {
        DrawFallbackIcon(painter, iconBox, info);
    }

    const int width = kFileCardNameWidth;
    const FileCardName name = LayOutFileCardName(info.fileName(), width, kFileCardNameHeight);
    painter.setFont(name.Font);
    painter.setPen(Qt::black);
    const QFontMetrics metrics(name.Font);
    int top = kNameTop;
    for (const QString& line : name.Lines) {
        // A line broken after a space still ends in it; trimming keeps that space from pushing the
        // centred text to the left.
        painter.drawText(QRect(kCardMargin, top, width, metrics.height()), Qt::AlignHCenter,
                         line.trimmed());
        top += metrics.height();
    }
    return card;
}

}  // namespace tesmo
