// draw_pictures OUTDIR [CONTACT_SHEET_DIR]
//
// Writes Tillora's images into OUTDIR (the repository's resources/ folder):
// plants/plant_000.png .. plants/plant_207.png, start_screen.png, icon.png,
// logo.png, banner.png, cursor_sw_date.png and tillora.qrc. With a second
// argument it also writes contact sheets of the plant pictures there, for
// looking them over.
//
// Run it with QT_QPA_PLATFORM=offscreen. Everything is drawn from fixed
// seeds, so the same Qt and fonts give the same bytes.
#include "families.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>

namespace {

bool save(const QImage& img, const QString& path) {
    // The format is given explicitly as PNG, so the extension does not decide it. On failure the
    // path is printed.
    if (!img.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// Which borders of a plant picture the drawing reaches (it should stay
// inside the area, away from the frame): "t", "l", "r", "b" or "".
QString edgesTouched(const QImage& img) {
    // Plants are drawn on white, so any non-white pixel in the outer rows or columns means the
    // drawing reaches that border. The letters come in the order t, l, r, b, for example "lb".
    auto ink = [&](int x, int y) { return img.pixel(x, y) != qRgb(255, 255, 255); };
    QString edges;
    bool t = false, l = false, r = false, b = false;
    for (int x = 0; x < img.width(); ++x) {
        t = t || ink(x, 0);
        b = b || ink(x, img.height() - 1);
    }
    for (int y = 0; y < img.height(); ++y) {
        l = l || ink(0, y);
        r = r || ink(img.width() - 1, y);
    }
    if (t) edges += QLatin1Char('t');
    if (l) edges += QLatin1Char('l');
    if (r) edges += QLatin1Char('r');
    if (b) edges += QLatin1Char('b');
    return edges;
}

// The number is zero-padded to three digits: 7 gives plant_007.png.
QString plantName(int n) { return QStringLiteral("plant_%1.png").arg(n, 3, 10, QLatin1Char('0')); }

// Thumbnails with their numbers, `perRow` across, numbers first..last.
QImage contactSheet(const std::vector<QImage>& plants, int first, int last, int perRow,
                    double scale) {
    // Each cell holds the thumbnail plus an 8-pixel gap, with an 18-pixel number strip and 4 more
    // pixels above it. At scale 0.5 the thumbnail is 98 x 200, since the sizes are truncated. 208
    // pictures at 16 per row need 13 rows.
    const int tw = static_cast<int>(pics::kWidth * scale),
              th = static_cast<int>(pics::kHeight * scale);
    const int cellW = tw + 8, cellH = th + 22;
    const int count = last - first + 1;
    const int rows = (count + perRow - 1) / perRow;
    QImage sheet(perRow * cellW + 8, rows * cellH + 8, QImage::Format_RGB32);
    sheet.fill(QColor(200, 200, 200));
    QPainter p(&sheet);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(14);
    f.setBold(true);
    p.setFont(f);
    for (int i = 0; i < count; ++i) {
        const int n = first + i;
        const int x = 8 + (i % perRow) * cellW, y = 8 + (i / perRow) * cellH;
        // plants is indexed by picture number, so last must be below plants.size().
        p.drawImage(QRectF(x, y + 18, tw, th), plants[n]);
        p.setPen(Qt::black);
        // The half-pixel offset puts the 1-pixel frame exactly on one row and column of pixels
        // just outside the thumbnail.
        p.drawRect(QRectF(x - 0.5, y + 17.5, tw + 1, th + 1));
        p.drawText(QRectF(x, y, tw, 18), Qt::AlignLeft | Qt::AlignVCenter, QString::number(n));
    }
    p.end();
    return sheet;
}

// The file is truncated, so a shorter list replaces the old one entirely. The stream is declared
// after the file, so it is destroyed first and flushes its text before the file closes.
bool writeQrc(const QString& path, int plantCount) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) return false;
    QTextStream out(&f);
    out << "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n";
    out << "<!-- Drawn by tools/draw_pictures (draw.sh). cursor_sw_date.png: hotspot at (0, 0). "
           "-->\n";
    out << "<qresource prefix=\"/\">\n";
    for (int n = 0; n < plantCount; ++n) {
        const QString name = plantName(n);
        // Each alias equals the file's own path, so the resource path matches the folder layout.
        out << "    <file alias=\"plants/" << name << "\">plants/" << name << "</file>\n";
    }
    for (const char* name :
         {"start_screen.png", "icon.png", "logo.png", "banner.png", "cursor_sw_date.png"})
        out << "    <file alias=\"" << name << "\">" << name << "</file>\n";
    out << "</qresource>\n</RCC>\n";
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Made before anything else because QPainter and fonts need a GUI application; the usage check
    // comes after it.
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: draw_pictures OUTDIR [CONTACT_SHEET_DIR]\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // mkpath also creates OUTDIR itself when it is missing.
    if (!out.mkpath(QStringLiteral("plants"))) {
        std::fprintf(stderr, "cannot create %s/plants\n", argv[1]);
        return 1;
    }
    constexpr int kPlants = 208;
    std::vector<QImage> plants;
    bool ok = true;
    for (int n = 0; n < kPlants; ++n) {
        plants.push_back(pics::plantPicture(n));
        const QString edges = edgesTouched(plants.back());
        if (!edges.isEmpty())
            std::fprintf(stderr, "note: picture %d reaches the border (%s)\n", n,
                         qPrintable(edges));
        // save() is called before "&& ok", so every file is still attempted after an earlier
        // failure, while ok remembers that failure.
        ok = save(plants.back(), out.filePath(QStringLiteral("plants/") + plantName(n))) && ok;
    }
    ok = save(pics::startScreen(), out.filePath(QStringLiteral("start_screen.png"))) && ok;
    ok = save(pics::windowIcon(), out.filePath(QStringLiteral("icon.png"))) && ok;
    ok = save(pics::logo(), out.filePath(QStringLiteral("logo.png"))) && ok;
    ok = save(pics::banner(), out.filePath(QStringLiteral("banner.png"))) && ok;
    ok = save(pics::dateCursor(), out.filePath(QStringLiteral("cursor_sw_date.png"))) && ok;
    ok = writeQrc(out.filePath(QStringLiteral("tillora.qrc")), kPlants) && ok;
    if (argc >= 3) {
        const QDir sheets(QString::fromLocal8Bit(argv[2]));
        sheets.mkpath(QStringLiteral("."));
        ok = save(contactSheet(plants, 0, kPlants - 1, 16, 0.5),
                  sheets.filePath(QStringLiteral("contact_sheet.png"))) &&
             ok;
        // the small images enlarged, pixel for pixel
        QImage zoom(64 * 4 + 32 * 8 + 24, 32 * 8 + 16, QImage::Format_RGB32);
        zoom.fill(QColor(200, 200, 200));
        {
            // Drawn without smooth transformation, so each source pixel becomes a sharp block. The
            // painter ends at the closing brace, before the image is saved.
            QPainter zp(&zoom);
            zp.drawImage(QRect(8, 8, 256, 256), pics::windowIcon());
            zp.drawImage(QRect(16 + 256, 8, 256, 256), pics::dateCursor());
        }
        ok = save(zoom, sheets.filePath(QStringLiteral("small_images_zoomed.png"))) && ok;
        // larger sheets of 30 pictures each (three families) for a close look
        for (int first = 0, k = 1; first < kPlants; first += 30, ++k) {
            const int last = std::min(kPlants - 1, first + 29);
            ok = save(contactSheet(plants, first, last, 10, 0.75),
                      sheets.filePath(QStringLiteral("contact_sheet_%1.png").arg(k))) &&
                 ok;
        }
    }
    // Returns 0 only when every image and the resource file were written.
    return ok ? 0 : 1;
}
