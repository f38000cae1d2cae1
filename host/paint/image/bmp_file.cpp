/*
 * Moves pictures between files and the three-bytes-per-pixel painting layout. Both writers pass a
 * per-pixel packing lambda to one shared template, which lays out headers and rows in a single
 * buffer and puts it on disk in one write. Reading goes through Qt's decoder and ends in the
 * painting layout, while the in-memory conversion gives the written colours and resolution without
 * touching the disk.
 */
#include "host/paint/image/bmp_file.h"

#include <QFile>
#include <QImageReader>
#include <cstdint>
#include <vector>

#include "host/paint/image/pixel_format.h"

namespace tesmo::paint {
namespace {

constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;
constexpr std::int32_t kDotsPerMetre = 3780;  // 96 dots per inch

// Stores the low 16 bits with the low byte first, whatever the host's byte order: 0x1234 becomes
// 34 12. The caller ensures that at + 1 lies inside the buffer.
void PutU16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
    out[at] = static_cast<std::uint8_t>(value);
    out[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void PutU32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
    PutU16(out, at, value & 0xFFFF);
    PutU16(out, at + 2, value >> 16);
}

// Builds the file in memory: headers, then the rows bottom-up, each padded to
// a multiple of 4 bytes. packPixel(rgb, out) writes one pixel's bytes.
template <typename PackPixel>
bool WriteBmp(const QImage& source, const QString& path, int bitsPerPixel, PackPixel packPixel) {
    const QImage image = ToPaintFormat(source);
    const int width = image.width();
    const int height = image.height();
    const int bytesPerPixel = bitsPerPixel / 8;
    // Adding 3 and clearing the low two bits rounds up to a multiple of 4: three 24-bit pixels
    // take 9 bytes and get a 12-byte row, three 16-bit pixels take 6 and get 8.
    const std::size_t rowSize =
        (static_cast<std::size_t>(width) * bytesPerPixel + 3) & ~std::size_t{3};
    const std::size_t dataOffset = kFileHeaderSize + kInfoHeaderSize;
    const std::size_t imageSize = rowSize * height;
    // The zero fill matters: row padding and the header fields not set below keep it.
    std::vector<std::uint8_t> bytes(dataOffset + imageSize, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    PutU32(bytes, 2, static_cast<std::uint32_t>(bytes.size()));
    PutU32(bytes, 10, static_cast<std::uint32_t>(dataOffset));
    PutU32(bytes, 14, kInfoHeaderSize);
    PutU32(bytes, 18, static_cast<std::uint32_t>(width));
    PutU32(bytes, 22, static_cast<std::uint32_t>(height));
    PutU16(bytes, 26, 1);  // planes
    PutU16(bytes, 28, static_cast<std::uint32_t>(bitsPerPixel));
    PutU32(bytes, 30, 0);  // uncompressed
    PutU32(bytes, 34, static_cast<std::uint32_t>(imageSize));
    PutU32(bytes, 38, kDotsPerMetre);
    PutU32(bytes, 42, kDotsPerMetre);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* src = image.constScanLine(y);
        std::uint8_t* dst = bytes.data() + dataOffset + rowSize * (height - 1 - y);
        for (int x = 0; x < width; ++x, src += 3, dst += bytesPerPixel) {
            packPixel(src, dst);
        }
    }
    // A painted picture file is rewritten in place and cut to length, never
    // truncated to zero first, which some file systems answer with a flush
    // to disk on every close.
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) {
        return false;
    }
    const auto size = static_cast<qint64>(bytes.size());
    // The resize runs only after a complete write and cuts off the tail of a longer earlier file.
    const bool written =
        file.write(reinterpret_cast<const char*>(bytes.data()), size) == size && file.resize(size);
    file.close();
    // Checked after closing, because buffered bytes may fail to reach the disk only then.
    return written && file.error() == QFileDevice::NoError;
}

}  // namespace

QImage ReadPicture(const QString& path, PictureKind kind) {
    QImageReader reader(path, kind == PictureKind::Jpeg ? "jpeg" : "bmp");
    // An orientation tag in the file is not applied; pixels stay as stored.
    reader.setAutoTransform(false);
    const QImage image = reader.read();
    return ToPaintFormat(image);
}

bool WriteBmp24(const QImage& image, const QString& path) {
    return WriteBmp(image, path, 24, [](const std::uint8_t* rgb, std::uint8_t* out) {
        out[0] = rgb[2];
        out[1] = rgb[1];
        out[2] = rgb[0];
    });
}

QImage Bmp24Image(const QImage& image) {
    if (image.isNull()) {
        return QImage();
    }
    QImage out = ToPaintFormat(image).convertToFormat(QImage::Format_RGB32);
    out.setDotsPerMeterX(kDotsPerMetre);
    out.setDotsPerMeterY(kDotsPerMetre);
    return out;
}

bool WriteBmp16(const QImage& image, const QString& path) {
    return WriteBmp(image, path, 16, [](const std::uint8_t* rgb, std::uint8_t* out) {
        // Each channel drops its low three bits instead of rounding: (255, 128, 7) gives 31, 16
        // and 0, so value is 0x7E00 and the bytes are 00 7E.
        const unsigned value = ((rgb[0] >> 3) << 10) | ((rgb[1] >> 3) << 5) | (rgb[2] >> 3);
        out[0] = static_cast<std::uint8_t>(value);
        out[1] = static_cast<std::uint8_t>(value >> 8);
    });
}

}  // namespace tesmo::paint
