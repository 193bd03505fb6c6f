/*
 * Implements the shared drawing kit: a seeded generator, colour and geometry helpers, and one
 * routine per plant organ that paints straight onto the given QPainter. Most organ routines build
 * a centre line or an outline in picture coordinates, then stroke or fill it with a pen and brush
 * they set themselves, so the painter keeps whatever the last call left. leaf also serves as the
 * generic tapered shape behind pods, buds and cotyledons. Routines that take an Rng draw from it
 * in a fixed order, so the same seed and the same call sequence repeat the same picture.
 */
#include "parts.h"

#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace pics {

namespace {
constexpr double kPi = 3.14159265358979323846;

double len(P v) { return std::sqrt(v.x() * v.x() + v.y() * v.y()); }
// A vector shorter than 1e-9, such as a tangent taken between two equal samples, yields (1, 0)
// instead of dividing by almost zero.
P unit(P v) {
    const double l = len(v);
    return l > 1e-9 ? v / l : P(1, 0);
}

// Smooth closed or open path through points (midpoint quadratic curves).
QPainterPath smoothPath(const std::vector<P>& pts, bool closed) {
    QPainterPath path;
    if (pts.empty()) return path;
    if (pts.size() < 3) {
        path.moveTo(pts.front());
        for (std::size_t i = 1; i < pts.size(); ++i) path.lineTo(pts[i]);
        if (closed) path.closeSubpath();
        return path;
    }
    // Closed case: the path starts at the midpoint of the last and first point, and each point
    // acts only as a quadratic control whose curve ends at the next midpoint. The curve therefore
    // runs through the midpoints, not through the points themselves.
    if (closed) {
        const std::size_t n = pts.size();
        path.moveTo((pts[n - 1] + pts[0]) / 2);
        for (std::size_t i = 0; i < n; ++i) {
            const P& c = pts[i];
            const P& nx = pts[(i + 1) % n];
            path.quadTo(c, (c + nx) / 2);
        }
        path.closeSubpath();
    } else {
        // Open case: both end points are kept exactly, and a final straight segment reaches the
        // last point.
        path.moveTo(pts[0]);
        for (std::size_t i = 1; i + 1 < pts.size(); ++i)
            path.quadTo(pts[i], (pts[i] + pts[i + 1]) / 2);
        path.lineTo(pts.back());
    }
    return path;
}
}  // namespace

// The output depends only on the seed and on the number of earlier calls, so adding or removing
// one random draw anywhere shifts every later value in the picture.
std::uint64_t Rng::next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
// The top 53 bits are divided by 2 to the 53rd, which gives an exact double in [0, 1) and never 1.
double Rng::uni() { return static_cast<double>(next() >> 11) / 9007199254740992.0; }
double Rng::range(double lo, double hi) { return lo + (hi - lo) * uni(); }

// Each channel is blended, alpha included, and rounded; t is clamped first, so t = 2 gives b.
// Example: red 40 and red 170 at t = 0.5 give 105.
QColor mix(const QColor& a, const QColor& b, double t) {
    t = clampd(t, 0.0, 1.0);
    return QColor(static_cast<int>(std::lround(a.red() + (b.red() - a.red()) * t)),
                  static_cast<int>(std::lround(a.green() + (b.green() - a.green()) * t)),
                  static_cast<int>(std::lround(a.blue() + (b.blue() - a.blue()) * t)),
                  static_cast<int>(std::lround(a.alpha() + (b.alpha() - a.alpha()) * t)));
}

P dirOf(double angleDeg) {
    const double a = angleDeg * kPi / 180.0;
    return P(std::cos(a), std::sin(a));
}

double clampd(double v, double lo, double hi) { return std::max(lo, std::min(hi, v)); }

QPen pen(const QColor& c, double w) {
    QPen pn(c, w);
    pn.setCapStyle(Qt::RoundCap);
    pn.setJoinStyle(Qt::RoundJoin);
    return pn;
}

// Age 0 to 1 blends green to yellow, and above 1 it blends yellow to brown by age - 1. mix clamps,
// so every age from 2 up is fully brown, and age 1.8 is 80 percent of the way to brown.
Tint tintAt(double age) {
    if (age <= 1.0)
        return Tint{mix(col::leafLine, col::yellowLine, age),
                    mix(col::leafFill, col::yellowFill, age)};
    return Tint{mix(col::yellowLine, col::brownLine, age - 1.0),
                mix(col::yellowFill, col::brownFill, age - 1.0)};
}

double foliageAge(int stage) {
    if (stage <= 7) return 0.0;
    if (stage == 8) return 0.75;
    return 1.8;
}

// The RNG is drawn from only when ticks is set, once per x step and three times per tick, so this
// flag changes every later random value.
void ground(QPainter& p, Rng& rng, bool ticks) {
    p.setBrush(Qt::NoBrush);
    if (ticks) {
        p.setPen(pen(col::soilLight, 1.0));
        for (double x = 8; x < kWidth - 8; x += rng.range(9, 16)) {
            const double y = kGround + rng.range(4, 12);
            const double l = rng.range(3, 6);
            p.drawLine(P(x, y), P(x + l, y + rng.range(-1, 1)));
        }
    }
    p.setPen(pen(col::soil, 2.2));
    p.drawLine(P(4, kGround), P(kWidth - 4, kGround));
}

void stalk(QPainter& p, const std::vector<P>& pts, double width, const QColor& c) {
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(c, width));
    p.drawPath(smoothPath(pts, false));
}

// Works in two passes: it first sums the segment lengths, then subtracts whole segments from the
// wanted distance and interpolates inside the segment that holds it. Example: (0,0), (3,4), (3,10)
// is 11 long; t = 0.5 wants 5.5, passes the first segment of length 5, and goes 0.5 / 6 into the
// second, giving (3, 4.5).
P along(const std::vector<P>& pts, double t) {
    if (pts.size() < 2) return pts.empty() ? P() : pts[0];
    double total = 0;
    for (std::size_t i = 1; i < pts.size(); ++i) total += len(pts[i] - pts[i - 1]);
    double want = clampd(t, 0, 1) * total;
    for (std::size_t i = 1; i < pts.size(); ++i) {
        const double seg = len(pts[i] - pts[i - 1]);
        // The last segment always answers, so rounding past the total still ends on the final
        // point; zero-length segments use f = 0.
        if (want <= seg || i + 1 == pts.size()) {
            const double f = seg > 0 ? clampd(want / seg, 0, 1) : 0;
            return pts[i - 1] + (pts[i] - pts[i - 1]) * f;
        }
        want -= seg;
    }
    return pts.back();
}

double angleAlong(const std::vector<P>& pts, double t) {
    const P a = along(pts, std::max(0.0, t - 0.03));
    const P b = along(pts, std::min(1.0, t + 0.03));
    const P d = b - a;
    return std::atan2(d.y(), d.x()) * 180.0 / kPi;
}

std::vector<P> swayStalk(P base, double height, double sway, double phase, int n) {
    std::vector<P> v;
    for (int i = 0; i <= n; ++i) {
        const double t = static_cast<double>(i) / n;
        v.emplace_back(base.x() + sway * std::sin(phase + t * 2.2) * t, base.y() - height * t);
    }
    return v;
}

namespace {
// Gives the relative half width from the base (t = 0) to the tip (t = 1). Lance, Oval, Heart and
// Round are 0 at both ends; raising t to a power below 1 moves the widest point toward the base,
// to about t = 0.4 for Lance and 0.28 for Heart. Grass starts at 0.5 and tapers to 0. Needle falls
// linearly from 1 to 0.1.
double halfWidth(Shape s, double t) {
    switch (s) {
        case Shape::Lance: return std::pow(std::sin(kPi * std::pow(t, 0.75)), 0.9);
        case Shape::Oval: return std::pow(std::sin(kPi * t), 0.65);
        case Shape::Grass: return std::pow(1.0 - t, 0.8) * std::min(1.0, 0.5 + t * 8);
        case Shape::Heart: return std::pow(std::sin(kPi * std::pow(t, 0.55)), 0.7);
        case Shape::Round: return std::pow(std::sin(kPi * t), 0.45);
        case Shape::Needle: return (1.0 - t) * 0.9 + 0.1;
    }
    return 1.0;
}
}  // namespace

// Samples the centre line at 29 points and offsets each one both ways along the normal of a
// finite-difference tangent. The upper side is then joined to the reversed lower side to form one
// closed polygon. The centre line drops by bend * len * t squared, so bend 0.5 on a 40 px leaf
// lowers the tip by 20 px. The returned tip is centre(1.0).
P leaf(QPainter& p, P base, double angleDeg, const LeafSpec& s) {
    const P d = dirOf(angleDeg);
    auto centre = [&](double t) { return base + d * (s.len * t) + P(0, s.bend * s.len * t * t); };
    const int n = 28;
    std::vector<P> up, lo, mid;
    for (int i = 0; i <= n; ++i) {
        const double t = static_cast<double>(i) / n;
        const P c = centre(t);
        const P tan = unit(centre(std::min(1.0, t + 0.01)) - centre(std::max(0.0, t - 0.01)));
        const P nrm(-tan.y(), tan.x());
        double w = s.width * halfWidth(s.shape, t);
        if (s.serrate && i > 0 && i < n) w *= (i % 2 == 0) ? 1.08 : 0.92;
        if (s.wavy) w *= 1.0 + 0.07 * std::sin(t * 26.0);
        up.push_back(c + nrm * w);
        lo.push_back(c - nrm * w);
        mid.push_back(c);
    }
    std::vector<P> outline = up;
    outline.insert(outline.end(), lo.rbegin(), lo.rend());
    QPainterPath path;
    path.moveTo(outline[0]);
    for (std::size_t i = 1; i < outline.size(); ++i) path.lineTo(outline[i]);
    path.closeSubpath();
    p.setPen(pen(s.tint.line, 1.1));
    p.setBrush(s.tint.fill);
    p.drawPath(path);
    // The midrib is drawn only on leaves wider than 2 px, and only over the first 25 of the 29
    // samples, so it stops short of the tip.
    if (s.midrib && s.width > 2.0) {
        p.setPen(pen(s.tint.line, 0.8));
        p.setBrush(Qt::NoBrush);
        std::vector<P> rib(mid.begin(), mid.begin() + n * 9 / 10);
        p.drawPath(smoothPath(rib, false));
    }
    if (s.veins > 0) {
        p.setPen(pen(s.tint.line, 0.6));
        for (int k = 1; k <= s.veins; ++k) {
            // Vein pairs are spread over the first 85 percent of the length; veins = 3 puts them
            // at t = 0.2125, 0.425 and 0.6375.
            const double t = static_cast<double>(k) / (s.veins + 1) * 0.85;
            const P c = centre(t);
            const P tan = unit(centre(t + 0.01) - centre(std::max(0.0, t - 0.01)));
            const P nrm(-tan.y(), tan.x());
            const double w = s.width * halfWidth(s.shape, t) * 0.8;
            p.drawLine(c, c + tan * (w * 0.6) + nrm * w);
            p.drawLine(c, c + tan * (w * 0.6) - nrm * w);
        }
    }
    return centre(1.0);
}

// The rachis follows the same curve as a leaf centre line. Leaflet pairs start at 30 percent of
// the length and sit 55 degrees either side of the local rachis direction; pairs = 3 puts them at
// t = 0.417, 0.65 and 0.883.
void pinnateLeaf(QPainter& p, P base, double angleDeg, double length, int pairs,
                 const LeafSpec& leaflet, bool terminal, double bend, bool tendril) {
    const P d = dirOf(angleDeg);
    auto at = [&](double t) { return base + d * (length * t) + P(0, bend * length * t * t); };
    std::vector<P> rachis;
    for (int i = 0; i <= 10; ++i) rachis.push_back(at(i / 10.0));
    stalk(p, rachis, 1.2, leaflet.tint.line);
    for (int k = 0; k < pairs; ++k) {
        const double t = 0.3 + 0.7 * (k + 0.5) / pairs;
        const P c = at(t);
        const P tn = at(std::min(1.0, t + 0.02)) - at(t - 0.02);
        const double a = std::atan2(tn.y(), tn.x()) * 180.0 / kPi;
        leaf(p, c, a - 55, leaflet);
        leaf(p, c, a + 55, leaflet);
    }
    const P tip = at(1.0);
    const P tn = at(1.0) - at(0.97);
    const double a = std::atan2(tn.y(), tn.x()) * 180.0 / kPi;
    if (terminal) leaf(p, tip, a, leaflet);
    if (tendril) {
        p.setPen(pen(leaflet.tint.line, 0.9));
        p.setBrush(Qt::NoBrush);
        QPainterPath tp;
        tp.moveTo(tip);
        const P e = tip + dirOf(a) * 10;
        tp.cubicTo(tip + dirOf(a - 40) * 8, e + dirOf(a + 90) * 6, e);
        tp.arcTo(QRectF(e.x() - 3, e.y() - 3, 6, 6), 0, 300);
        p.drawPath(tp);
    }
}

// A positive petioleBend lifts the petiole's midpoint and lowers its end, so the petiole arches.
// The leaflets follow the direction of the petiole's last half, and the centre leaflet is drawn
// last, over the two side ones.
void trifoliate(QPainter& p, P base, double angleDeg, double petiole, const LeafSpec& leaflet,
                double petioleBend) {
    const P d = dirOf(angleDeg);
    const P mid = base + d * (petiole * 0.5) + P(0, -petioleBend * petiole * 0.25);
    const P end = base + d * petiole + P(0, petioleBend * petiole * 0.2);
    stalk(p, {base, mid, end}, 1.2, leaflet.tint.line);
    const P dd = end - mid;
    const double a = std::atan2(dd.y(), dd.x()) * 180.0 / kPi;
    leaf(p, end, a - 50, leaflet);
    leaf(p, end, a + 50, leaflet);
    leaf(p, end, a, leaflet);
}

// Builds a polar outline of 150 samples around a centre placed 35 percent of radius along the
// leaf. At each angle the profile takes the largest Gaussian bump of any lobe, and depth blends a
// plain circle (depth 0) with that lobed profile. Lobes lie 1.55 pi / lobes apart, so 3 lobes sit
// at about -93, 0 and 93 degrees, with the outer two weighted 0.88.
void palmateLeaf(QPainter& p, P base, double angleDeg, double radius, int lobes, double depth,
                 const Tint& t, bool teeth) {
    const P d = dirOf(angleDeg);
    const P c = base + d * (radius * 0.35);  // centre of the blade
    const double spread = 1.55 * kPi / lobes;
    const double sigma = spread * 0.42;
    const int n = 150;
    std::vector<P> pts;
    std::vector<P> tips;
    const double a0 = angleDeg * kPi / 180.0;
    for (int i = 0; i < n; ++i) {
        const double phi = -kPi + 2 * kPi * i / n;  // relative to the leaf direction
        double m = 0.0;
        for (int j = 0; j < lobes; ++j) {
            const double pj = (j - (lobes - 1) / 2.0) * spread;
            const double weight = 1.0 - 0.12 * std::abs(j - (lobes - 1) / 2.0);
            const double g = std::exp(-std::pow((phi - pj) / sigma, 2)) * weight;
            m = std::max(m, g);
        }
        double r = radius * ((1.0 - depth) + depth * m);
        // petiole sinus at the back
        const double back = std::abs(std::abs(phi) - kPi);
        // Within 0.5 radians of the back, the radius pinches down to 45 percent, which forms the
        // notch where the petiole joins.
        if (back < 0.5) r *= 0.45 + 0.55 * (back / 0.5);
        if (teeth) r *= 1.0 + 0.045 * ((i % 4 < 2) ? 1 : -1);
        pts.emplace_back(c.x() + r * std::cos(a0 + phi), c.y() + r * std::sin(a0 + phi));
    }
    for (int j = 0; j < lobes; ++j) {
        const double pj = (j - (lobes - 1) / 2.0) * spread;
        const double weight = 1.0 - 0.12 * std::abs(j - (lobes - 1) / 2.0);
        const double r = radius * ((1.0 - depth) + depth * weight) * 0.85;
        tips.emplace_back(c.x() + r * std::cos(a0 + pj), c.y() + r * std::sin(a0 + pj));
    }
    QPainterPath path;
    path.moveTo(pts[0]);
    for (std::size_t i = 1; i < pts.size(); ++i) path.lineTo(pts[i]);
    path.closeSubpath();
    p.setPen(pen(t.line, 1.1));
    p.setBrush(t.fill);
    p.drawPath(path);
    p.setPen(pen(t.line, 0.7));
    for (const P& tp : tips) p.drawLine(c, tp);
    p.setPen(pen(t.line, 1.1));
    p.drawLine(base, c);
}

// Recursive: each call draws its own axis. While depth is above 0 and the axis is at least 4 px
// long, it then adds four branch pairs at 45 degrees, each 0.42 * length * (1.1 - 0.6 t) long.
// depth 2 draws up to 1 + 8 * 9 = 73 lines.
void featheryLeaf(QPainter& p, P base, double angleDeg, double length, const QColor& c, int depth) {
    const P d = dirOf(angleDeg);
    const P end = base + d * length;
    p.setPen(pen(c, depth >= 2 ? 1.1 : 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawLine(base, end);
    if (depth <= 0 || length < 4) return;
    const int branches = 4;
    for (int k = 1; k <= branches; ++k) {
        const double t = 0.25 + 0.7 * k / branches;
        const P at = base + d * (length * t);
        const double sub = length * 0.42 * (1.1 - t * 0.6);
        featheryLeaf(p, at, angleDeg - 45, sub, c, depth - 1);
        featheryLeaf(p, at, angleDeg + 45, sub, c, depth - 1);
    }
}

// Draws seven spikelet rows, each a pair of ellipses tilted 18 degrees outward. The rows go from
// the tip down, so lower rows overlap higher ones. Row width peaks near f = 0.42 and is back to
// 0.75 of width from f = 5/6 onward.
void ear(QPainter& p, P base, double angleDeg, double length, double width, const Tint& t,
         bool awns, bool anthers) {
    const P d = dirOf(angleDeg);
    const P nrm(-d.y(), d.x());
    const int n = 7;
    // spikelets, alternating sides
    for (int i = n - 1; i >= 0; --i) {
        const double f = (i + 0.5) / n;
        const double w = width * (0.75 + 0.25 * std::sin(kPi * std::min(1.0, f * 1.2)));
        for (int side = -1; side <= 1; side += 2) {
            const P c = base + d * (length * f) + nrm * (side * w * 0.45);
            p.save();
            p.translate(c);
            p.rotate(angleDeg + side * 18);
            p.setPen(pen(t.line, 0.9));
            p.setBrush(t.fill);
            p.drawEllipse(QRectF(-length / n * 0.75, -w * 0.5, length / n * 1.5, w));
            p.restore();
            if (awns) {
                p.setPen(pen(t.line, 0.6));
                const P s = c + d * (length / n * 0.6);
                p.drawLine(s, s + dirOf(angleDeg + side * 12) * (length * 0.55));
            }
            if (anthers && i % 2 == 0) {
                const P a = c + nrm * (side * w * 0.6);
                p.setPen(pen(QColor(170, 150, 40), 0.6));
                p.drawLine(a, a + P(0, 4));
                p.setPen(pen(QColor(200, 180, 40), 0.5));
                p.setBrush(QColor(245, 230, 120));
                p.drawRect(QRectF(a.x() - 1, a.y() + 4, 2, 3));
            }
        }
    }
}

void flower(QPainter& p, P c, double r, int petals, const QColor& petal, const QColor& centre,
            double rotDeg, const QColor& line) {
    p.setPen(pen(line, 0.7));
    p.setBrush(petal);
    for (int i = 0; i < petals; ++i) {
        p.save();
        p.translate(c);
        p.rotate(rotDeg + 360.0 * i / petals);
        p.drawEllipse(QRectF(r * 0.1, -r * 0.33, r * 0.9, r * 0.66));
        p.restore();
    }
    p.setBrush(centre);
    p.setPen(pen(centre.darker(140), 0.7));
    p.drawEllipse(c, r * 0.28, r * 0.28);
}

void fruit(QPainter& p, P c, double r, const QColor& fill, const QColor& line) {
    p.setPen(pen(line, 1.0));
    p.setBrush(fill);
    p.drawEllipse(c, r, r);
    if (r >= 3) {
        p.setPen(Qt::NoPen);
        p.setBrush(mix(fill, Qt::white, 0.6));
        p.drawEllipse(c + P(-r * 0.35, -r * 0.35), r * 0.22, r * 0.18);
    }
}

// A pod is a Round leaf, and the tip that leaf returns gives the pod's axis; the length floor of 1
// avoids dividing by zero. Seeds placed at (i + 0.7) / (seeds + 0.4) are symmetric: 4 seeds sit at
// 0.16, 0.39, 0.61 and 0.84 of the axis.
void pod(QPainter& p, P base, double angleDeg, double length, double halfWidth, const Tint& t,
         int seeds, bool hairy) {
    LeafSpec s;
    s.len = length;
    s.width = halfWidth;
    s.shape = Shape::Round;
    s.tint = t;
    s.midrib = false;
    const P tip = leaf(p, base, angleDeg, s);
    const P d = (tip - base) / std::max(1.0, len(tip - base));
    const P nrm(-d.y(), d.x());
    if (seeds > 0) {
        p.setPen(pen(t.line, 0.6));
        p.setBrush(Qt::NoBrush);
        for (int i = 0; i < seeds; ++i) {
            const P c = base + (tip - base) * ((i + 0.7) / (seeds + 0.4));
            p.drawEllipse(c, halfWidth * 0.45, halfWidth * 0.45);
        }
    }
    if (hairy) {
        p.setPen(pen(mix(t.line, QColor(200, 180, 140), 0.5), 0.5));
        for (int i = 1; i < 9; ++i) {
            const P c = base + (tip - base) * (i / 9.0);
            p.drawLine(c + nrm * halfWidth * 0.95, c + nrm * halfWidth * 1.45 + d * 1.0);
            p.drawLine(c - nrm * halfWidth * 0.95, c - nrm * halfWidth * 1.45 + d * 1.0);
        }
    }
}

void seedShape(QPainter& p, P c, double rx, double ry, double angleDeg, const QColor& fill,
               const QColor& line) {
    p.save();
    p.translate(c);
    p.rotate(angleDeg);
    p.setPen(pen(line, 1.0));
    p.setBrush(fill);
    p.drawEllipse(QRectF(-rx, -ry, 2 * rx, 2 * ry));
    p.restore();
}

// Each root aims straight down (90 degrees), plus an even fan of plus or minus 50 * spread degrees
// and up to 8 degrees of noise. It then takes four steps, turning up to 12 degrees at each, which
// makes six random draws per root. n = 5 with spread 1 centres the roots on 50, 70, 90, 110 and
// 130 degrees.
void roots(QPainter& p, P from, double length, int n, Rng& rng, double spread) {
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < n; ++i) {
        const double a = 90 + spread * (-50 + 100.0 * (i + 0.5) / n) + rng.range(-8, 8);
        const double l = length * rng.range(0.6, 1.0);
        std::vector<P> pts{from};
        P cur = from;
        double ang = a;
        for (int k = 0; k < 4; ++k) {
            ang += rng.range(-12, 12);
            cur = cur + dirOf(ang) * (l / 4);
            pts.push_back(cur);
        }
        stalk(p, pts, 0.8, col::root);
    }
}

void bud(QPainter& p, P c, double r, double angleDeg, const QColor& fill, const QColor& line) {
    LeafSpec s;
    s.len = r * 2;
    s.width = r * 0.75;
    s.shape = Shape::Oval;
    s.tint = Tint{line, fill};
    s.midrib = false;
    leaf(p, c - dirOf(angleDeg) * r, angleDeg, s);
}

// Scaling about the ground point at x keeps the ground line in place while the seed, radicle and
// shoot are enlarged. The seed is drawn last, so it covers the points where the radicle and shoot
// start. The returned tip goes through the same scaling: a tip at x + 4, 14 px up, comes back at x
// + 6.4, 22.4 px up, at scale 1.6.
P germination(QPainter& p, Rng& rng, const Germ& g, double x, double scale) {
    // drawn magnified about the point where the shoot breaks the surface
    p.save();
    p.translate(x, kGround);
    p.scale(scale, scale);
    p.translate(-x, -kGround);
    const P seed(x, kGround + g.depth);
    // radicle with root hairs
    std::vector<P> rad{seed + P(0, g.ry * 0.6), seed + P(-2, g.ry + 9), seed + P(1, g.ry + 18),
                       seed + P(-1, g.ry + 25)};
    stalk(p, rad, 1.3, col::root);
    roots(p, seed + P(0, g.ry + 8), 11, 5, rng, 1.2);
    // shoot
    P tip;
    // With a hook, the returned tip is the top of the straight shoot, not the end of the crook.
    if (g.hook) {
        const P top(x + 4, kGround - g.shoot);
        std::vector<P> sh{seed - P(0, g.ry * 0.5), P(x - 1, kGround + g.depth * 0.5), P(x, kGround),
                          top};
        stalk(p, sh, 2.0, col::stem);
        // the crook bending back down
        QPainterPath hook;
        hook.moveTo(top);
        hook.cubicTo(top + P(2, -7), top + P(10, -6), top + P(10, 2));
        p.setPen(pen(col::stem, 2.0));
        p.setBrush(Qt::NoBrush);
        p.drawPath(hook);
        LeafSpec cot;
        cot.len = 6;
        cot.width = 2.5;
        cot.shape = Shape::Oval;
        cot.midrib = false;
        leaf(p, top + P(10, 2), 80, cot);
        leaf(p, top + P(10, 2), 110, cot);
        tip = top;
    } else {
        const P top(x + 1, kGround - g.shoot);
        std::vector<P> sh{seed - P(0, g.ry * 0.5), P(x - 1, kGround + g.depth * 0.45),
                          P(x, kGround), top};
        stalk(p, sh, 2.2, col::stem);
        LeafSpec tipLeaf;
        tipLeaf.len = 6;
        tipLeaf.width = 1.5;
        tipLeaf.shape = Shape::Grass;
        tipLeaf.midrib = false;
        leaf(p, top, -90, tipLeaf);
        tip = top;
    }
    seedShape(p, seed, g.rx, g.ry, g.angle, g.fill, g.line);
    p.restore();
    return P(x, kGround) + (tip - P(x, kGround)) * scale;
}

P cotyledons(QPainter& p, P base, double height, double leafLen, double leafW, const Tint& t) {
    const P top = base - P(0, height);
    stalk(p, {base, base + P(1, -height * 0.5), top}, 1.8, t.line);
    LeafSpec s;
    s.len = leafLen;
    s.width = leafW;
    s.shape = Shape::Oval;
    s.tint = t;
    s.midrib = true;
    leaf(p, top, -160, s);
    leaf(p, top, -20, s);
    return top;
}

}  // namespace pics
