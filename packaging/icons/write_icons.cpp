// binquelm-write-icons: writes the installed forms of the program's 32 x 32 pixel-art icon.
//
//   binquelm-write-icons APP_ID FOLDER
//
// FOLDER/hicolor/NxN/apps/APP_ID.png for every size of the icon theme, FOLDER/hicolor/scalable/
// apps/APP_ID.svg (one square per pixel), and FOLDER/APP_ID.ico for Windows (16, 32, 48, 256).

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <numeric>
#include <vector>

#include "pictures.h"
#include "vcl/qt/native.h"

namespace {

constexpr int kThemeSizes[] = {16, 32, 48, 64, 128, 256};
constexpr int kWindowsSizes[] = {16, 32, 48, 256};

// Each output pixel the average of the factor x factor block it covers, in premultiplied alpha
// so that transparent pixels lend no colour to their neighbours.
QImage AveragedDown(const QImage& image, int factor) {
    const QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage result(source.width() / factor, source.height() / factor,
                  QImage::Format_ARGB32_Premultiplied);
    const int count = factor * factor;
    for (int y = 0; y < result.height(); ++y) {
        for (int x = 0; x < result.width(); ++x) {
            int sums[4] = {};
            for (int dy = 0; dy < factor; ++dy) {
                for (int dx = 0; dx < factor; ++dx) {
                    const QRgb pixel = source.pixel(x * factor + dx, y * factor + dy);
                    sums[0] += qAlpha(pixel);
                    sums[1] += qRed(pixel);
                    sums[2] += qGreen(pixel);
                    sums[3] += qBlue(pixel);
                }
            }
            const auto mean = [&](int sum) { return (sum + count / 2) / count; };
            result.setPixel(x, y,
                            qRgba(mean(sums[1]), mean(sums[2]), mean(sums[3]), mean(sums[0])));
        }
    }
    return result.convertToFormat(QImage::Format_ARGB32);
}

// Whole multiples of the art stay sharp. Other sizes are drawn as each art pixel covering
// size / art-size output pixels exactly: enlarged without blending to a common multiple, then
// averaged down, so only the edges that fall inside an output pixel are blended.
QImage IconAt(const QImage& art, int size) {
    const int common = std::lcm(art.width(), size);
    const QImage enlarged =
        art.scaled(common, common, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return common == size ? enlarged : AveragedDown(enlarged, common / size);
}

QString HexColour(QRgb pixel) {
    return QString::asprintf("#%02x%02x%02x", qRed(pixel), qGreen(pixel), qBlue(pixel));
}

// One rectangle for every run of equal pixels in a row; edges kept crisp at any size.
QByteArray SvgOf(const QImage& art) {
    QString svg = QString(
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" "
                      "viewBox=\"0 0 %1 %2\" shape-rendering=\"crispEdges\">\n")
                      .arg(art.width())
                      .arg(art.height());
    for (int y = 0; y < art.height(); ++y) {
        for (int x = 0; x < art.width();) {
            const QRgb pixel = art.pixel(x, y);
            int end = x + 1;
            while (end < art.width() && art.pixel(end, y) == pixel)
                ++end;
            if (qAlpha(pixel) != 0) {
                svg += QString("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"1\" fill=\"%4\"/>\n")
                           .arg(x)
                           .arg(y)
                           .arg(end - x)
                           .arg(HexColour(pixel));
            }
            x = end;
        }
    }
    svg += "</svg>\n";
    return svg.toUtf8();
}

QByteArray PngOf(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// width: 1 to 4 bytes.
void AppendLittleEndian(QByteArray& bytes, std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i)
        bytes.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// An icon image as Windows stores it below 256 pixels: a 32-bit bottom-up bitmap with its height
// doubled for the 1-bit AND mask that follows (all zero: the alpha channel decides).
QByteArray BitmapEntryOf(const QImage& image) {
    const int size = image.width();
    const int mask_row_bytes = ((size + 31) / 32) * 4;
    QByteArray bytes;
    AppendLittleEndian(bytes, 40, 4);  // BITMAPINFOHEADER
    AppendLittleEndian(bytes, size, 4);
    AppendLittleEndian(bytes, 2 * size, 4);
    AppendLittleEndian(bytes, 1, 2);   // planes
    AppendLittleEndian(bytes, 32, 2);  // bits a pixel
    AppendLittleEndian(bytes, 0, 4);   // BI_RGB
    AppendLittleEndian(bytes, size * size * 4 + size * mask_row_bytes, 4);
    bytes.append(QByteArray(16, '\0'));  // resolution, palette counts
    for (int y = size - 1; y >= 0; --y) {
        for (int x = 0; x < size; ++x)
            AppendLittleEndian(bytes, image.pixel(x, y), 4);  // BGRA
    }
    bytes.append(QByteArray(size * mask_row_bytes, '\0'));
    return bytes;
}

// A .ico file: the small sizes as bitmaps, 256 pixels as PNG, as Windows' own icons are.
QByteArray IcoOf(const QImage& art) {
    std::vector<QByteArray> entries;
    for (const int size : kWindowsSizes) {
        const QImage image = IconAt(art, size).convertToFormat(QImage::Format_ARGB32);
        entries.push_back(size >= 256 ? PngOf(image) : BitmapEntryOf(image));
    }
    QByteArray ico;
    AppendLittleEndian(ico, 0, 2);  // reserved
    AppendLittleEndian(ico, 1, 2);  // type: icon
    AppendLittleEndian(ico, static_cast<std::uint32_t>(entries.size()), 2);
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int size = kWindowsSizes[i];
        ico.append(static_cast<char>(size >= 256 ? 0 : size));  // 0 stands for 256
        ico.append(static_cast<char>(size >= 256 ? 0 : size));
        AppendLittleEndian(ico, 0, 2);  // no palette, reserved
        AppendLittleEndian(ico, 1, 2);  // planes
        AppendLittleEndian(ico, 32, 2);
        AppendLittleEndian(ico, static_cast<std::uint32_t>(entries[i].size()), 4);
        AppendLittleEndian(ico, offset, 4);
        offset += static_cast<std::uint32_t>(entries[i].size());
    }
    for (const QByteArray& entry : entries)
        ico.append(entry);
    return ico;
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
    if (!QDir().mkpath(QFileInfo(path).path())) return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: binquelm-write-icons APP_ID FOLDER\n");
        return 2;
    }
    const QString app_id = QString::fromLocal8Bit(argv[1]);
    const QString folder = QString::fromLocal8Bit(argv[2]);
    const QImage art = vcl::qt::ImageOf(ApplicationIcon());

    bool written = true;
    for (const int size : kThemeSizes) {
        const QString path =
            QString("%1/hicolor/%2x%2/apps/%3.png").arg(folder).arg(size).arg(app_id);
        written = written && WriteFile(path, PngOf(IconAt(art, size)));
    }
    written = written &&
              WriteFile(QString("%1/hicolor/scalable/apps/%2.svg").arg(folder, app_id), SvgOf(art));
    written = written && WriteFile(QString("%1/%2.ico").arg(folder, app_id), IcoOf(art));
    if (!written) {
        std::fprintf(stderr, "binquelm-write-icons: cannot write into %s\n", argv[2]);
        return 1;
    }
    return 0;
}
