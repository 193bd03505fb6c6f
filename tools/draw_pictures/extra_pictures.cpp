// The special pictures (200..207) and the dispatch from a picture number
// to its drawing.
#include "families.h"

#include <QPainterPath>

#include <cmath>

namespace pics {

namespace {

// Soil clods lying on the ground line.
void clods(QPainter& p, Rng& rng, int n) {
    // The horizontal radius is drawn first so that the x range keeps the whole clod at least 6
    // units inside the picture. The centre at kGround - ry + 1 puts each clod's bottom 1 unit
    // below the ground line. Clods 0, 3, 6 and so on get the darker fill.
    for (int i = 0; i < n; ++i) {
        const double rx = rng.range(3, 9), ry = rng.range(2, 4.5);
        const double x = rng.range(6 + rx, kWidth - 6 - rx);
        p.setPen(pen(col::soil, 1.0));
        p.setBrush(i % 3 == 0 ? QColor(165, 120, 75) : QColor(185, 145, 100));
        p.drawEllipse(P(x, kGround - ry + 1), rx, ry);
    }
}

// Soil texture under the ground line.
void soilBody(QPainter& p, Rng& rng, double depth) {
    // Draws 45 short, nearly level strokes and 6 small pebbles between the ground line and depth.
    // The order of the rng calls fixes the picture, so adding or moving a call changes everything
    // drawn after it from the same generator.
    p.setPen(pen(col::soilLight, 1.0));
    for (int i = 0; i < 45; ++i) {
        const P c(rng.range(8, kWidth - 8), kGround + rng.range(6, depth));
        p.drawLine(c, c + P(rng.range(2, 5), rng.range(-1, 1)));
    }
    p.setBrush(QColor(215, 200, 180));
    for (int i = 0; i < 6; ++i)
        p.drawEllipse(P(rng.range(15, kWidth - 15), kGround + rng.range(15, depth)), 2.5, 1.8);
}

}  // namespace

// Draws six arcs, each 28 wide and started every 29 units, from x 12 up to x 185. Angles are in
// sixteenths of a degree, so 0 to 180*16 is the upper half of each ellipse: a row of humps.
void bareSoil(QPainter& p, Rng& rng) {
    soilBody(p, rng, 80);
    // furrows
    p.setPen(pen(col::soil, 1.2));
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 6; ++i) {
        const double x = 12 + i * 29;
        p.drawArc(QRectF(x, kGround - 8, 28, 14), 0, 180 * 16);
    }
    clods(p, rng, 10);
}

void seedInSoil(QPainter& p, Rng& rng) {
    soilBody(p, rng, 80);
    // the seed drill's slot closed above three seeds
    p.setPen(QPen(col::soil, 0.9, Qt::DashLine));
    // The slot runs 2 to 26 units below the ground line, ending above the seeds at 30 or deeper.
    p.drawLine(P(kMidX, kGround + 2), P(kMidX, kGround + 26));
    for (int i = 0; i < 3; ++i) {
        // Seeds sit at x 45, 98 and 151, and the middle one is 5 units deeper. Their angles are
        // -30, -5 and 20.
        const P c(45 + i * 53, kGround + 30 + (i % 2) * 5);
        seedShape(p, c, 8, 4.5, -30 + i * 25, QColor(215, 180, 105), QColor(130, 95, 45));
        p.setPen(pen(QColor(170, 135, 70), 0.7));
        // The crease runs along the seed's own angle, 5 times dirOf on each side of its centre.
        p.drawLine(c + dirOf(-30 + i * 25) * -5, c + dirOf(-30 + i * 25) * 5);
    }
    clods(p, rng, 4);
}

void stubble(QPainter& p, Rng& rng) {
    for (int i = 0; i < 22; ++i) {
        // Stalks are spaced 8.3 apart from x 10, with up to 1.5 of jitter, so the 22nd stalk
        // stands near x 184.
        const double x = 10 + i * 8.3 + rng.range(-1.5, 1.5);
        const double h = rng.range(20, 32);
        const double lean = rng.range(-3, 3);
        p.setPen(pen(col::strawLine, 2.6));
        p.drawLine(P(x, kGround), P(x + lean, kGround - h));
        p.setPen(pen(col::strawLine.darker(115), 0.8));
        // The node mark sits at 45% of the height and is shifted by the same fraction of the lean,
        // so it stays on the leaning stalk.
        p.drawLine(P(x + lean * 0.45 - 1.4, kGround - h * 0.45),
                   P(x + lean * 0.45 + 1.4, kGround - h * 0.45));
        // the hollow cut end
        p.setPen(pen(QColor(150, 115, 40), 0.7));
        p.setBrush(QColor(245, 230, 180));
        p.drawEllipse(P(x + lean, kGround - h), 1.5, 0.8);
    }
    // loose straw on the ground
    p.setPen(pen(col::strawFill.darker(110), 1.3));
    for (int i = 0; i < 14; ++i) {
        const P a(rng.range(8, kWidth - 30), kGround - rng.range(0.5, 3));
        p.drawLine(a, a + dirOf(rng.range(-15, 15)) * rng.range(14, 26));
    }
}

// rng is not used, so this picture is the same for every seed; the cast silences the
// unused-parameter warning.
void fruitCloseUp(QPainter& p, Rng& rng) {
    (void)rng;
    // a twig from the upper left, an apple hanging from it
    stalk(p, {P(8, 95), P(40, 100), P(80, 96), P(120, 104)}, 5, col::wood);
    p.setPen(pen(col::wood, 1.0));
    p.setBrush(QColor(215, 190, 150));
    p.drawEllipse(P(8, 95), 1.6, 2.6);  // the cut end of the twig
    stalk(p, {P(80, 98), P(88, 120), P(92, 135)}, 2, col::wood);
    LeafSpec l;
    l.len = 55;
    l.width = 16;
    l.shape = Shape::Lance;
    l.serrate = true;
    l.veins = 4;
    leaf(p, P(82, 99), -30, l);
    leaf(p, P(60, 99), -150, l);
    l.len = 45;
    leaf(p, P(118, 104), 20, l);
    const P c(96, 185);
    QPainterPath apple;
    // Four cubic segments whose control points mirror each other about c's vertical line, giving a
    // symmetric outline. Its top point at c + (0, -46) is a dip between the two shoulders.
    apple.moveTo(c + P(0, -46));
    apple.cubicTo(c + P(30, -62), c + P(66, -30), c + P(54, 12));
    apple.cubicTo(c + P(46, 48), c + P(16, 58), c + P(0, 50));
    apple.cubicTo(c + P(-16, 58), c + P(-46, 48), c + P(-54, 12));
    apple.cubicTo(c + P(-66, -30), c + P(-30, -62), c + P(0, -46));
    p.setPen(pen(col::redLine, 1.6));
    p.setBrush(QColor(210, 45, 40));
    p.drawPath(apple);
    // yellow-green cheek and shine
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(235, 190, 70, 170));
    p.drawEllipse(c + P(26, 8), 18, 26);
    p.setBrush(QColor(255, 255, 255, 170));
    p.drawEllipse(c + P(-28, -18), 9, 14);
    p.setPen(pen(QColor(120, 25, 20), 1.0));
    // (i*37)%60 and (i*23)%70 spread 14 specks over a 60 x 70 box starting at c + (-30, -30). For
    // example, i = 1 gives c + (7, -7).
    for (int i = 0; i < 14; ++i) p.drawPoint(c + P(-30 + (i * 37) % 60, -30 + (i * 23) % 70));
    // stalk into the hollow
    stalk(p, {P(92, 135), P(94, 142)}, 2, col::wood);
    p.setPen(pen(col::redLine, 1.0));
    p.setBrush(Qt::NoBrush);
    // The span from 200 to 340 degrees is the lower part of a small ellipse at the apple's top,
    // drawn as the hollow the stalk enters.
    p.drawArc(QRectF(c.x() - 10, c.y() - 50, 20, 10), 200 * 16, 140 * 16);
}

void mownGrass(QPainter& p, Rng& rng) {
    // a windrow of cut grass lying on the field
    QPainterPath heap;
    heap.moveTo(22, kGround - 1);
    heap.cubicTo(P(30, kGround - 30), P(70, kGround - 36), P(95, kGround - 33));
    heap.cubicTo(P(125, kGround - 31), P(150, kGround - 26), P(160, kGround - 1));
    heap.closeSubpath();
    p.setPen(pen(QColor(110, 140, 55), 1.2));
    p.setBrush(QColor(185, 205, 115));
    p.drawPath(heap);
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 40; ++i) {
        const double x = rng.range(30, 145);
        // Heights are scaled by 1 - ((x - 91)/75)^2, a parabola that peaks at x 91 and falls to 0
        // at x 16 and x 166, keeping the blades under the heap. At x 30 the factor is about 0.34,
        // so a blade rises 1.4 to 9.5 units.
        const double y = kGround - rng.range(4, 28) * (1.0 - std::pow((x - 91) / 75.0, 2));
        QPainterPath st;
        st.moveTo(x, y);
        const double l = rng.range(12, 24);
        st.quadTo(x + l * 0.5, y - rng.range(1, 4), x + l, y + rng.range(-2, 2));
        p.setPen(pen(i % 3 == 0 ? QColor(150, 160, 70) : QColor(100, 145, 55), 0.9));
        p.drawPath(st);
    }
    // short, evenly cut stubble of the sward in front
    for (int i = 0; i < 46; ++i) {
        // 46 stubs spaced 4.1 apart from x 6, so the last one is near x 190.5.
        const double x = 6 + i * 4.1 + rng.range(-0.8, 0.8);
        const double h = rng.range(7, 10);
        p.setPen(pen(QColor(60, 140, 50), 1.6));
        p.drawLine(P(x, kGround), P(x + rng.range(-1, 1), kGround - h));
    }
}

QImage plantPicture(int n) {
    static const FamilyFn families[20] = {
        cereals,      maize,        oilseedRape, sugarBeet, potato,       beansPeas, cabbage,
        carrots,      onions,       tomatoes,    sunflower, grassAlfalfa, vines,     pomeStoneFruit,
        citrusOlives, strawberries, tobacco,     cotton,    hops,         soybeans};
    QImage img(kWidth, kHeight, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    // The plant and the ground each get their own generator. This way the ground's look does not
    // depend on how many numbers the plant drawing uses. Multiplying n by 7919 spreads the plant
    // seeds apart.
    Rng rng(0x7111042u + static_cast<std::uint64_t>(n) * 7919u);
    Rng groundRng(0x5011u + static_cast<std::uint64_t>(n));
    // The ground is drawn before any magnifying transform, so it is never scaled.
    ground(p, groundRng, true);
    if (n < 200) {
        // young annual plants are drawn magnified about the foot of the stem
        static const bool magnifyYoung[20] = {true,  true, true, true, false, true,  true,
                                              true,  true, true, true, false, false, false,
                                              false, true, true, true, false, true};
        // The tens digit picks the family and the units digit the stage. For example, 23 is
        // oilseedRape at stage 3.
        const int f = n / 10, s = n % 10;
        if (magnifyYoung[f] && (s == 1 || s == 2)) {
            // Scaling about (kMidX, kGround) keeps the stem's foot in place on the ground line.
            // For example, n = 11 is maize at stage 1, enlarged 1.4 times.
            const double k = s == 1 ? 1.4 : 1.2;
            p.translate(kMidX, kGround);
            p.scale(k, k);
            p.translate(-kMidX, -kGround);
        }
        families[f](p, rng, s);
    } else {
        switch (n) {
            case 200: bareSoil(p, rng); break;
            case 201: seedInSoil(p, rng); break;
            case 202: stubble(p, rng); break;
            case 203: winterTree(p, rng); break;
            case 204: prunedVine(p, rng); break;
            case 205: blossomingTree(p, rng); break;
            case 206: fruitCloseUp(p, rng); break;
            // Every n from 207 upward draws the mown grass.
            default: mownGrass(p, rng); break;
        }
    }
    // Ends painting before the image is returned.
    p.end();
    return img;
}

}  // namespace pics
