// Start screen, window icon, logo, banner and the date cursor.
#include "families.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace pics {

namespace {

const QString kFontFamily = QStringLiteral("DejaVu Sans");

// Rounds the pixel size to the nearest whole pixel, so 18.6 becomes 19. The weight is cast
// straight to QFont::Weight, so callers pass QFont values such as QFont::Bold. Hinting is off so
// glyph outlines are not snapped to the pixel grid.
QFont font(double pixelSize, int weight, bool italic = false) {
    QFont f(kFontFamily);
    f.setPixelSize(static_cast<int>(std::lround(pixelSize)));
    f.setWeight(static_cast<QFont::Weight>(weight));
    f.setItalic(italic);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// Fills only from the rect's top down to the horizon. The extra 1 takes in the horizon row itself,
// so with top 0 and horizon 282 the fill is 283 high.
void sky(QPainter& p, const QRectF& r, double horizon) {
    QLinearGradient g(0, r.top(), 0, horizon);
    g.setColorAt(0.0, QColor(105, 160, 225));
    g.setColorAt(1.0, QColor(205, 228, 246));
    p.fillRect(QRectF(r.left(), r.top(), r.width(), horizon - r.top() + 1), g);
}

// First a glow of radius 2.2 r that fades to fully transparent at its rim, then a solid disc of
// radius r over it; r 22 gives a glow reaching 48.4 from the centre.
void sun(QPainter& p, P c, double r) {
    QRadialGradient g(c, r * 2.2);
    g.setColorAt(0.0, QColor(255, 250, 200, 230));
    g.setColorAt(0.45, QColor(255, 240, 160, 120));
    g.setColorAt(1.0, QColor(255, 240, 160, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, r * 2.2, r * 2.2);
    p.setBrush(QColor(255, 236, 130));
    p.drawEllipse(c, r, r);
}

// Each puff is painted on its own, so where puffs overlap their alpha of 215 stacks and the white
// grows more opaque; s scales both the offsets and the radii.
void cloud(QPainter& p, P c, double s) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 215));
    p.drawEllipse(c, 26 * s, 11 * s);
    p.drawEllipse(c + P(-18 * s, 3 * s), 16 * s, 8 * s);
    p.drawEllipse(c + P(20 * s, 3 * s), 18 * s, 8 * s);
    p.drawEllipse(c + P(-2 * s, -8 * s), 15 * s, 10 * s);
}

// A hill line across the width, filled down to `bottom`.
void hills(QPainter& p, double left, double width, double base, double amp, double freq,
           double phase, const QColor& c, double bottom) {
    // The path begins and ends on `bottom`, so closing it fills everything under the ridge. Two
    // sines weighted 0.6 and 0.4 keep the ridge within base plus or minus amp.
    QPainterPath h;
    h.moveTo(left, bottom);
    for (double x = left; x <= left + width + 1; x += 3)
        h.lineTo(x, base - amp * (0.6 * std::sin(x * freq + phase) +
                                  0.4 * std::sin(x * freq * 2.3 + phase * 1.7)));
    h.lineTo(left + width, bottom);
    h.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(h);
}

void roundTree(QPainter& p, P base, double s) {
    p.setPen(pen(QColor(95, 70, 45), 2.0 * s));
    p.drawLine(base, base + P(0, -9 * s));
    p.setPen(pen(QColor(40, 95, 40), 1.0));
    p.setBrush(QColor(70, 135, 60));
    p.drawEllipse(base + P(0, -16 * s), 8 * s, 9 * s);
}

// Patchwork of fields between the horizon and `bottom`, in perspective
// towards the vanishing point.
void fields(QPainter& p, double left, double width, double horizon, double bottom, P vanish) {
    const QColor colours[] = {QColor(170, 200, 90), QColor(235, 210, 70),  QColor(150, 115, 75),
                              QColor(120, 175, 80), QColor(215, 190, 110), QColor(100, 160, 70),
                              QColor(245, 220, 60), QColor(185, 150, 100)};
    // bands get deeper towards the viewer
    std::vector<double> ys;
    // Band edges start at the horizon with a band 6 deep, and each following band is 1.55 times
    // deeper, which reads as perspective. With horizon 282 and bottom 422 the edges are 282, 288,
    // 297.3, 311.7, 334.1, 368.7 and then 422.
    double y = horizon;
    double step = 6;
    while (y < bottom) {
        ys.push_back(y);
        y += step;
        step *= 1.55;
    }
    // If horizon is not above bottom, ys holds only bottom and no band is drawn; otherwise the
    // last band stops at bottom, short of its full depth.
    ys.push_back(bottom);
    int ci = 0;
    for (std::size_t b = 0; b + 1 < ys.size(); ++b) {
        const double y0 = ys[b], y1 = ys[b + 1];
        // parcel borders as lines through the vanishing point
        const double parcels = 8 + (b % 2) * 2;
        for (int k = 0; k < parcels; ++k) {
            const double u0 = double(k) / parcels, u1 = double(k + 1) / parcels;
            auto edgeX = [&](double u, double yy) {
                // Base x runs from left minus 1.6 widths to left plus 2.6 widths on the bottom
                // line, far wider than the picture, because borders squeeze towards the vanishing
                // point. On the start screen the factor at the horizon is 82/222, which shrinks
                // -808..1313 to about -141..643, still covering 0..505. bottom must differ from
                // vanish.y.
                const double xb = left - width * 1.6 + u * width * 4.2 + (b % 2) * 37;
                // x on the line from the vanishing point through (xb, bottom)
                return vanish.x() + (xb - vanish.x()) * (yy - vanish.y()) / (bottom - vanish.y());
            };
            QPolygonF poly;
            poly << P(edgeX(u0, y0), y0) << P(edgeX(u1, y0), y0) << P(edgeX(u1, y1), y1)
                 << P(edgeX(u0, y1), y1);
            const QColor c = colours[(k * 3 + b * 5 + (k * b) % 3) % 8];
            // ci counts every parcel drawn so far across all bands; together with b it picks which
            // parcels get crop rows, about two in three.
            ++ci;
            p.setPen(pen(c.darker(115), 0.8));
            p.setBrush(c);
            p.drawPolygon(poly);
            // crop rows
            if ((ci + b) % 3 != 0) {
                p.setPen(pen(c.darker(128), 0.7));
                const int rows = 7;
                for (int r = 1; r < rows; ++r) {
                    const double u = u0 + (u1 - u0) * r / rows;
                    p.drawLine(P(edgeX(u, y0), y0), P(edgeX(u, y1), y1));
                }
            }
        }
    }
}

// A tractor with a field sprayer, wheels on the line y = base.
void tractor(QPainter& p, P base, double s, bool sprayMist) {
    const QColor body(200, 40, 35), dark(40, 40, 40);
    // The matching restore keeps this transform local to the tractor; below, the wheel line is y 0
    // and every length is multiplied by s.
    p.save();
    p.translate(base);
    p.scale(s, s);
    // sprayer boom behind (to the left)
    p.setPen(pen(QColor(90, 90, 90), 1.6));
    p.drawLine(P(-18, -16), P(-60, -14));
    p.drawLine(P(-18, -16), P(-18, -8));
    p.setPen(pen(QColor(230, 230, 230), 1.0));
    p.setBrush(QColor(230, 230, 230));
    p.drawRoundedRect(QRectF(-22, -30, 14, 16), 3, 3);  // tank
    if (sprayMist) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(220, 235, 250, 150));
        for (int i = 0; i < 6; ++i) {
            const double x = -58 + i * 8;
            QPolygonF cone;
            cone << P(x, -14) << P(x - 4, -1) << P(x + 4, -1);
            p.drawPolygon(cone);
        }
    }
    // body and bonnet
    p.setPen(pen(body.darker(140), 1.0));
    p.setBrush(body);
    p.drawRect(QRectF(-8, -24, 42, 12));
    p.drawRect(QRectF(-8, -44, 20, 22));  // cab frame
    p.setBrush(QColor(200, 230, 250));
    p.drawRect(QRectF(-5, -41, 14, 13));  // window
    p.setPen(pen(dark, 2.0));
    p.drawLine(P(27, -24), P(27, -34));  // exhaust
    // wheels
    p.setPen(pen(dark, 1.0));
    p.setBrush(dark);
    p.drawEllipse(P(0, -12), 12, 12);
    p.drawEllipse(P(28, -7), 7, 7);
    p.setBrush(QColor(230, 190, 40));
    p.drawEllipse(P(0, -12), 5, 5);
    p.drawEllipse(P(28, -7), 3, 3);
    p.restore();
}

// Calendar page with a sprout growing in front of it, in a 64 x 64 design
// box mapped onto `box`.
void motif(QPainter& p, const QRectF& box) {
    p.save();
    // Separate x and y factors map the 64 by 64 design box onto box, so a box that is not square
    // stretches the motif.
    p.translate(box.topLeft());
    p.scale(box.width() / 64.0, box.height() / 64.0);
    // calendar
    p.setPen(pen(QColor(70, 70, 80), 2.0));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(6, 9, 52, 49), 6, 6);
    QPainterPath page;
    page.addRoundedRect(QRectF(6, 9, 52, 49), 6, 6);
    // The header is filled under a clip to the rounded page, and its fill rect reaches past the
    // page's top and sides, so the clip forms the header's rounded corners; the restore then drops
    // the clip.
    p.save();
    p.setClipPath(page);
    p.fillRect(QRectF(5, 8, 54, 14), QColor(205, 45, 40));
    p.restore();
    p.setPen(pen(QColor(70, 70, 80), 2.0));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(6, 9, 52, 49), 6, 6);
    // rings
    p.setPen(pen(QColor(90, 90, 100), 3.0));
    p.drawLine(P(20, 5), P(20, 14));
    p.drawLine(P(44, 5), P(44, 14));
    // day grid
    p.setPen(Qt::NoPen);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c) {
            const bool marked = (r == 1 && c == 3);
            p.setBrush(marked ? QColor(205, 45, 40) : QColor(185, 190, 200));
            p.drawRect(QRectF(11 + c * 9, 26 + r * 7.5, 6, 5));
        }
    // sprout
    p.setPen(pen(QColor(30, 110, 30), 3.4));
    QPainterPath st;
    st.moveTo(30, 62);
    st.cubicTo(31, 52, 29, 44, 33, 34);
    p.setBrush(Qt::NoBrush);
    p.drawPath(st);
    const Tint t{QColor(25, 100, 30), QColor(90, 185, 70)};
    LeafSpec l;
    l.len = 20;
    l.width = 7;
    l.shape = Shape::Oval;
    l.tint = t;
    leaf(p, P(31, 46), -160, l);
    l.len = 22;
    leaf(p, P(33, 36), -30, l);
    // soil
    p.setPen(pen(QColor(110, 75, 40), 3.0));
    p.drawLine(P(20, 62), P(42, 62));
    p.restore();
}

}  // namespace

QImage startScreen() {
    // Paint order sets the layering: sky, sun, clouds, title, hills with trees and farmhouse,
    // fields below the horizon, the tractor on them, and last the plain foreground meadow.
    const int w = 505, h = 590;
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    const double horizon = 282;
    sky(p, QRectF(0, 0, w, h), horizon);
    sun(p, P(430, 62), 22);
    cloud(p, P(80, 210), 1.0);
    cloud(p, P(300, 228), 0.7);
    cloud(p, P(470, 180), 0.8);
    // title and subtitle
    p.setFont(font(74, QFont::Bold));
    const QRectF titleBox(0, 22, w, 90);
    // The title is drawn twice: first in translucent white shifted 2 right and 3 down as a light
    // shadow, then in dark green in place.
    p.setPen(QColor(255, 255, 255, 200));
    p.drawText(titleBox.translated(2, 3), Qt::AlignHCenter | Qt::AlignVCenter,
               QStringLiteral("Tillora"));
    p.setPen(QColor(25, 95, 40));
    p.drawText(titleBox, Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("Tillora"));
    p.setFont(font(19, QFont::Bold, true));
    p.setPen(QColor(20, 45, 120));
    p.drawText(QRectF(30, 118, w - 60, 56), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
               QStringLiteral("Estimation of application dates based on crop development"));
    // hills
    hills(p, 0, w, 258, 16, 0.011, 0.6, QColor(150, 180, 190), horizon + 2);
    // This band and the one above are filled down to horizon + 2, past the first field edge, so no
    // sky shows between hills and fields.
    hills(p, 0, w, 272, 10, 0.018, 2.1, QColor(110, 160, 95), horizon + 2);
    roundTree(p, P(70, 268), 1.0);
    roundTree(p, P(86, 270), 0.8);
    roundTree(p, P(395, 271), 0.9);
    // farmhouse on the hill
    p.setPen(pen(QColor(120, 80, 60), 0.8));
    p.setBrush(QColor(235, 225, 205));
    p.drawRect(QRectF(300, 258, 22, 12));
    p.setBrush(QColor(175, 60, 45));
    QPolygonF roof;
    roof << P(297, 259) << P(311, 249) << P(325, 259);
    p.drawPolygon(roof);
    // fields down to the calm foreground
    const double fieldsBottom = 422;
    // The vanishing point at y 200 lies above the horizon at 282, so parcel borders converge
    // without meeting inside the drawn bands.
    fields(p, 0, w, horizon, fieldsBottom, P(250, 200));
    tractor(p, P(340, 352), 1.05, true);
    // foreground meadow, kept plain behind the notice and the button
    QLinearGradient fg(0, fieldsBottom, 0, h);
    fg.setColorAt(0.0, QColor(150, 196, 112));
    fg.setColorAt(1.0, QColor(128, 180, 96));
    p.fillRect(QRectF(0, fieldsBottom, w, h - fieldsBottom), fg);
    p.setPen(pen(QColor(120, 165, 85), 1.5));
    p.drawLine(P(0, fieldsBottom), P(w, fieldsBottom));
    // Painting is ended before the image is returned, not left to the painter's destructor.
    p.end();
    return img;
}

QImage windowIcon() {
    QImage img(64, 64, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    motif(p, QRectF(0, 0, 64, 64));
    p.end();
    return img;
}

// The 88 box, inset 16 on each side, centres the motif in the 120-wide image; the name fills the
// 30-high strip from y 90.
QImage logo() {
    QImage img(120, 122, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    motif(p, QRectF(16, 2, 88, 88));
    p.setFont(font(24, QFont::Bold));
    p.setPen(QColor(25, 95, 40));
    p.drawText(QRectF(0, 90, 120, 30), Qt::AlignHCenter | Qt::AlignVCenter,
               QStringLiteral("Tillora"));
    p.end();
    return img;
}

// The start screen's scene squeezed into a 988 by 101 strip: horizon at 46, a smaller sun, clouds
// and trees, fields running to the bottom edge, and a vanishing point at (300, 10).
QImage banner() {
    const int w = 988, h = 101;
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    const double horizon = 46;
    sky(p, QRectF(0, 0, w, h), horizon);
    sun(p, P(520, 18), 10);
    cloud(p, P(120, 18), 0.6);
    cloud(p, P(380, 14), 0.5);
    cloud(p, P(760, 20), 0.6);
    hills(p, 0, w, 36, 7, 0.012, 0.3, QColor(150, 180, 190), horizon + 2);
    hills(p, 0, w, 42, 5, 0.021, 1.9, QColor(110, 160, 95), horizon + 2);
    roundTree(p, P(240, 43), 0.6);
    roundTree(p, P(250, 44), 0.5);
    roundTree(p, P(640, 43), 0.6);
    fields(p, 0, w, horizon, h, P(300, 10));
    tractor(p, P(205, 82), 0.9, true);
    // a row of young plants in the foreground on the left
    const Tint t{QColor(30, 105, 35), QColor(110, 190, 90)};
    for (int i = 0; i < 5; ++i) {
        // Five seedlings 22 apart, from x 22 to 110, standing 2 above the bottom edge, each with a
        // 14-long stem and two leaves.
        const P b(22 + i * 22, h - 2);
        p.setPen(pen(QColor(30, 105, 35), 1.6));
        p.drawLine(b, b + P(0, -14));
        LeafSpec l;
        l.len = 11;
        l.width = 4;
        l.shape = Shape::Oval;
        l.tint = t;
        leaf(p, b + P(0, -10), -150, l);
        leaf(p, b + P(0, -14), -35, l);
    }
    p.end();
    return img;
}

QImage dateCursor() {
    // Hotspot: the arrow's tip at pixel (0, 0).
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    QPolygonF arrow;
    // Vertices sit on half-pixel coordinates so a 1-wide outline covers whole pixels instead of
    // blurring across two; the tip at (0.5, 0.5) is the centre of pixel (0, 0).
    arrow << P(0.5, 0.5) << P(0.5, 17) << P(4.5, 13) << P(7.5, 19.5) << P(10, 18.5) << P(7, 12)
          << P(12.5, 12);
    p.setPen(pen(Qt::black, 1.0));
    p.setBrush(Qt::white);
    p.drawPolygon(arrow);
    // small calendar page
    const QRectF cal(14.5, 13.5, 16, 17);
    p.setPen(pen(QColor(50, 50, 60), 1.0));
    p.setBrush(Qt::white);
    p.drawRect(cal);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(205, 45, 40));
    p.drawRect(QRectF(cal.left() + 0.5, cal.top() + 0.5, cal.width() - 1, 4));
    p.setBrush(QColor(120, 125, 140));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            p.drawRect(QRectF(cal.left() + 2.5 + c * 4.2, cal.top() + 6.5 + r * 3.4, 2.4, 2.2));
    p.setPen(pen(QColor(50, 50, 60), 1.4));
    p.drawLine(P(18.5, 12), P(18.5, 15));
    p.drawLine(P(26.5, 12), P(26.5, 15));
    p.end();
    return img;
}

}  // namespace pics
