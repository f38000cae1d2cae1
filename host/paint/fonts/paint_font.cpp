/*
 * Turns a face name, style and height into a Qt font, then measures and draws 8-bit text with it.
 * The first face lookup registers the font files for the whole process, which needs a running
 * QGuiApplication. The constructor resolves the face, finds a pixel size and fixes the ascent and
 * descent; measuring and drawing then share one text conversion and one font, so widths agree with
 * what is painted.
 */
#include "host/paint/fonts/paint_font.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <algorithm>
#include <cassert>
#include <map>
#include <mutex>
#include <tuple>

#include "host/paint/fonts/code_pages.h"
#include "host/paint/image/gradient_fill.h"
#include "shared/text/path_checks.h"

namespace tesmo::paint {
namespace {

// Cell height in pixels for a request whose height is 0.
constexpr int kDefaultCellHeight = 15;
// Heights are limited to this many pixels either way; nothing the system
// paints is larger, and giant glyphs only cost time.
constexpr int kMaxHeight = 4096;

// Families the faces resolve to; each is a file registered by path so the
// pictures do not depend on which other fonts happen to be installed.
struct Families {
    // These initial names are also the fallbacks passed to the registration: a name stays as it is
    // when its file is missing or cannot be loaded.
    QString sans = "Liberation Sans";
    QString serif = "Liberation Serif";
    QString mono = "Liberation Mono";
    QString narrow = "Liberation Sans Narrow";
    QString symbol = "Standard Symbols PS";
    QString pictures = "DejaVu Sans";
};

// Registers the first file that exists and returns its family, or `fallback`.
QString RegisterFirst(const QStringList& paths, const QString& fallback) {
    QString family = fallback;
    for (const QString& path : paths) {
        if (!RegularFileExists(path.toLocal8Bit().toStdString())) {
            continue;
        }
        const int id = QFontDatabase::addApplicationFont(path);
        const QStringList names = QFontDatabase::applicationFontFamilies(id);
        // Qt returns a negative id for a file it cannot load; the loop then goes on to the next
        // path.
        if (id >= 0 && !names.isEmpty()) {
            family = names.first();
            break;
        }
    }
    return family;
}

// Registers every style file but takes the family name from the first one only. The others are
// loaded so that Qt can find real bold and italic faces under that family. A missing first file
// gives `fallback`, even if later styles load.
QString RegisterStyles(const QString& folder, const QString& stem, const QStringList& styles,
                       const QString& fallback) {
    QString family = fallback;
    bool first = true;
    for (const QString& style : styles) {
        const QString registered = RegisterFirst({folder + stem + style}, fallback);
        if (first) {
            family = registered;
            first = false;
        }
    }
    return family;
}

Families RegisterAll() {
    assert(qGuiApp != nullptr && "RegisterPaintFonts: needs a QGuiApplication");
    Families f;
    const QString liberation = "/usr/share/fonts/truetype/liberation/";
    const QStringList ttfStyles = {"-Regular.ttf", "-Bold.ttf", "-Italic.ttf", "-BoldItalic.ttf"};
    f.sans = RegisterStyles(liberation, "LiberationSans", ttfStyles, f.sans);
    f.serif = RegisterStyles(liberation, "LiberationSerif", ttfStyles, f.serif);
    f.mono = RegisterStyles(liberation, "LiberationMono", ttfStyles, f.mono);
    f.narrow = RegisterStyles(liberation, "LiberationSansNarrow", ttfStyles, f.narrow);
    f.symbol = RegisterFirst({"/usr/share/fonts/opentype/urw-base35/StandardSymbolsPS.otf",
                              "/usr/share/fonts/type1/urw-base35/StandardSymbolsPS.t1"},
                             f.symbol);
    f.pictures =
        RegisterStyles("/usr/share/fonts/truetype/dejavu/", "DejaVuSans",
                       {".ttf", "-Bold.ttf", "-Oblique.ttf", "-BoldOblique.ttf"}, f.pictures);
    // The Windows-compatible fonts, for code that asks for them by name.
    const QDir wine("/usr/share/wine/fonts");
    // A missing folder gives an empty list, so nothing is registered. The ids are ignored: a file
    // that fails to load does not stop the rest.
    for (const QString& name : wine.entryList({"*.ttf"}, QDir::Files, QDir::Name)) {
        QFontDatabase::addApplicationFont(wine.filePath(name));
    }
    return f;
}

// The static is initialised once, even with several threads calling, so the files are registered
// by the first caller and later calls only return the same families.
const Families& RegisteredFamilies() {
    static const Families families = RegisterAll();
    return families;
}

// Qt rejects pixel sizes below 1, hence the lower bound. Kerning is off so that neighbouring
// letters do not alter each other's spacing, and font merging is off so that a missing glyph is
// not borrowed from another font.
QFont MakeQFont(const ResolvedFace& face, const FontRequest& request, int pixelSize) {
    QFont font(face.family);
    font.setPixelSize(std::max(pixelSize, 1));
    font.setBold(request.bold || face.forceBold);
    font.setItalic(request.italic);
    font.setUnderline(request.underline);
    font.setKerning(false);
    font.setStyleStrategy(
        static_cast<QFont::StyleStrategy>(QFont::NoAntialias | QFont::NoFontMerging));
    return font;
}

int CellOf(const QFont& font) {
    const QFontMetrics metrics(font);
    return metrics.ascent() + metrics.descent();
}

// The largest pixel size whose cell is not taller than `cellHeight` (1 when
// even the smallest is). Sizes are searched once per face, style and height.
int PixelSizeForCell(const ResolvedFace& face, const FontRequest& request, int cellHeight) {
    using Key = std::tuple<QString, bool, bool, int>;
    // The lock is held through the search as well, so two threads asking for the same key do not
    // both measure it.
    static std::mutex mutex;
    static std::map<Key, int> cache;
    // The key holds the effective weight, so "system" and a bold "arial" share an entry. Underline
    // is left out because it does not change the ascent or descent.
    const Key key{face.family, request.bold || face.forceBold, request.italic, cellHeight};
    const std::lock_guard<std::mutex> lock(mutex);
    if (const auto found = cache.find(key); found != cache.end()) {
        return found->second;
    }
    // Start from the face's own cell-to-size ratio, then step to the exact size.
    constexpr int kProbe = 100;
    const double ratio = static_cast<double>(CellOf(MakeQFont(face, request, kProbe))) / kProbe;
    // With a cell of 115 at size 100 the ratio is 1.15, so a cell of 15 starts at 15 / 1.15 =
    // 13.04, cut to 13. The floor of 0.1 prevents a division by zero.
    int size = std::max(1, static_cast<int>(cellHeight / std::max(ratio, 0.1)));
    // Metrics are rounded to whole pixels, so the estimate can be off either way. This loop
    // shrinks a size that is too tall; the next one grows it until one more pixel would no longer
    // fit.
    while (size > 1 && CellOf(MakeQFont(face, request, size)) > cellHeight) {
        --size;
    }
    while (CellOf(MakeQFont(face, request, size + 1)) <= cellHeight) {
        ++size;
    }
    cache.emplace(key, size);
    return size;
}

}  // namespace

int HeightFromPoints(int points) {
    // Negative because PaintFont reads a negative height as a pixel size, not a cell height: 12
    // points give 12 * 96 / 72 = 16, returned as -16.
    return -MulDiv(points, 96, 72);
}

// Does the file loading now instead of at the first font; calling it again has no further effect.
void RegisterPaintFonts() {
    RegisteredFamilies();
}

ResolvedFace ResolveFace(std::string_view face) {
    const Families& f = RegisteredFamilies();
    struct Known {
        const char* name;
        const QString* family;
        FaceEncoding encoding;
        bool forceBold;
    };
    const Known known[] = {
        {"arial", &f.sans, FaceEncoding::Ansi, false},
        {"times new roman", &f.serif, FaceEncoding::Ansi, false},
        {"courier new", &f.mono, FaceEncoding::Ansi, false},
        {"arial narrow", &f.narrow, FaceEncoding::Ansi, false},
        {"symbol", &f.symbol, FaceEncoding::SymbolSet, false},
        {"wingdings", &f.pictures, FaceEncoding::Wingdings, false},
        {"system", &f.sans, FaceEncoding::Ansi, true},
    };
    // The length is passed along because a string_view need not end in a NUL. Case and surrounding
    // blanks are dropped, so " Arial " matches "arial".
    const QString name =
        QString::fromLatin1(face.data(), static_cast<qsizetype>(face.size())).trimmed().toLower();
    for (const Known& k : known) {
        if (name == QLatin1String(k.name)) {
            return {*k.family, k.encoding, k.forceBold};
        }
    }
    // An unknown or empty name falls back to the sans family with the Ansi encoding.
    return {f.sans, FaceEncoding::Ansi, false};
}

PaintFont::PaintFont(const FontRequest& request) : request_(request) {
    face_ = ResolveFace(request_.face);
    const int height = request_.height == 0 ? kDefaultCellHeight
                                            : std::clamp(request_.height, -kMaxHeight, kMaxHeight);
    // A positive height is the full cell and has to be searched for; a negative one is the pixel
    // size itself, so -16 gives 16. Clamping beforehand also keeps the negation from overflowing.
    const int pixelSize = height > 0 ? PixelSizeForCell(face_, request_, height) : -height;
    font_ = MakeQFont(face_, request_, pixelSize);
    const QFontMetrics metrics(font_);
    ascent_ = metrics.ascent();
    descent_ = metrics.descent();
    // Pixel sizes are whole numbers, so the cell can come out a little short;
    // the missing rows go above the text, where a taller font's ascent would be.
    if (height > 0 && ascent_ + descent_ < height) {
        // For a height of 15 with ascent 11 and descent 3, the ascent becomes 12. Draw places the
        // baseline by it, so the text moves down one row.
        ascent_ = height - descent_;
    }
}

QString PaintFont::Convert(std::string_view text) const {
    QString out;
    out.reserve(static_cast<qsizetype>(text.size()));
    for (const char ch : text) {
        // Plain char may be signed: without the cast, byte 0xE9 could become -23 and then a huge
        // character code instead of 233.
        const auto code = static_cast<std::uint8_t>(ch);
        char32_t unicode = code;
        switch (face_.encoding) {
            case FaceEncoding::Ansi:
                unicode = AnsiToUnicode(code);
                break;
            // The symbol font's character map is indexed by its own codes.
            case FaceEncoding::SymbolSet:
                unicode = code;
                break;
            case FaceEncoding::Wingdings:
                unicode = WingdingsToUnicode(code);
                break;
        }
        out += QString::fromUcs4(&unicode, 1);
    }
    return out;
}

// This is the advance, where following text would start, so slanted glyphs can reach past it.
int PaintFont::TextWidth(std::string_view text) const {
    return QFontMetrics(font_).horizontalAdvance(Convert(text));
}

QSize PaintFont::TextSize(std::string_view text) const {
    return QSize(TextWidth(text), CellHeight());
}

void PaintFont::Draw(QImage& canvas, int left, int top, std::string_view text) const {
    Draw(canvas, left, top, text, request_.colour);
}

void PaintFont::Draw(QImage& canvas, int left, int top, std::string_view text,
                     ColourRef colour) const {
    // QPainter cannot paint on a null image, and empty text needs no painter.
    if (canvas.isNull() || text.empty()) {
        return;
    }
    QPainter painter(&canvas);
    Draw(painter, left, top, text, colour);
}

// Leaves its font, pen and background mode set on the caller's painter.
void PaintFont::Draw(QPainter& painter, int left, int top, std::string_view text,
                     ColourRef colour) const {
    painter.setFont(font_);
    painter.setPen(ToQColor(colour));
    painter.setBackgroundMode(Qt::TransparentMode);
    // drawText takes the baseline, while `top` is the top of the cell: top 10 with ascent 12 puts
    // the baseline at 22.
    painter.drawText(QPoint(left, top + ascent_), Convert(text));
}

void PaintFont::DrawOpaque(QImage& canvas, int left, int top, std::string_view text,
                           ColourRef colour, ColourRef background) const {
    if (canvas.isNull() || text.empty()) {
        return;
    }
    QPainter painter(&canvas);
    // The background goes first or it would cover the text. The same painter then draws the text,
    // as an image can have only one active painter at a time.
    painter.fillRect(QRect(QPoint(left, top), TextSize(text)), ToQColor(background));
    Draw(painter, left, top, text, colour);
}

}  // namespace tesmo::paint
