// Field crops and vegetables, one function per family, each parameterised
// by the principal growth stage.
#include "families.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace pics {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Points along a stalk where leaves or side organs sit, from fraction
// `from` to `to` of its length.
std::vector<P> nodesOf(const std::vector<P>& st, int n, double from, double to) {
    std::vector<P> v;
    // A single node goes to the middle of the range; otherwise nodes run evenly from from to to,
    // both ends included, so n = 4 over 0.12 to 0.72 gives 0.12, 0.32, 0.52 and 0.72.
    for (int i = 0; i < n; ++i)
        v.push_back(along(st, from + (to - from) * (n == 1 ? 0.5 : double(i) / (n - 1))));
    return v;
}

// A leaning stalk: base, height, lean angle from the vertical (degrees,
// + to the right) and a droop of the top part (+ bends the tip further).
std::vector<P> leanStalk(P base, double h, double leanDeg, double droop = 0.0, int n = 10) {
    // Returns n + 1 points. The straight lean moves x by sin(lean) * h * t and moves y up by
    // cos(lean) * h * t. The droop adds droop * h * t cubed sideways toward the lean, plus 0.6 of
    // that amount downward, and lean 0 counts as rightward. Example: h = 200 with droop 0.1 moves
    // the top 20 px right and 12 px down from the undrooped position.
    std::vector<P> v;
    const double a = leanDeg * kPi / 180.0;
    for (int i = 0; i <= n; ++i) {
        const double t = double(i) / n;
        const double bendx = droop * h * t * t * t;
        v.emplace_back(base.x() + std::sin(a) * h * t + bendx * (leanDeg >= 0 ? 1 : -1),
                       base.y() - std::cos(a) * h * t + std::abs(bendx) * 0.6);
    }
    return v;
}

Tint mixTint(const Tint& a, const Tint& b, double t) {
    return Tint{mix(a.line, b.line, t), mix(a.fill, b.fill, t)};
}

// Blue-green of brassicas and field beans.
const Tint kBlueGreen{QColor(45, 105, 85), QColor(140, 190, 160)};

// Foliage age 0 keeps the base tint, and ages up to 1 blend it toward yellow. Above 1 the base
// tint is no longer used and the blend runs from yellow to brown. Stage 8 gives 75 percent of the
// way to yellow; stage 9 gives 80 percent of the way from yellow to brown.
Tint agedTint(const Tint& base, int s) {
    const double age = foliageAge(s);
    if (age <= 0) return base;
    if (age <= 1.0) return mixTint(base, tintAt(1.0), age);
    return mixTint(tintAt(1.0), tintAt(2.0), age - 1.0);
}

// Tight cluster of green flower buds (brassicas before flowering).
void budCluster(QPainter& p, P top, double size) {
    // The nine fixed offsets are scaled by size. Each bud is tilted away from vertical by 6
    // degrees per pixel of horizontal offset, so the outer buds fan outward; offset -8 points at
    // -138 degrees.
    const P off[9] = {P(0, -9),  P(-5, -6), P(5, -6), P(-8, -1), P(8, -1),
                      P(-3, -1), P(3, -2),  P(-5, 4), P(5, 4)};
    for (const P& o : off)
        bud(p, top + o * size, 3.0 * size, -90 + o.x() * 6, QColor(165, 200, 100), col::leafLine);
}

// A raceme of four-petalled yellow flowers at the top of a branch (rape,
// cabbage in flower); pods below the flowers from stage 7.
void brassicaRaceme(QPainter& p, const std::vector<P>& br, int s, double size) {
    // Pods are green through stage 7, yellow at stage 8 and nearly brown at stage 9.
    const Tint podTint = s <= 7 ? greenTint() : (s == 8 ? tintAt(1.0) : tintAt(1.8));
    // There are seven pods from stage 7, three at stage 6 and none earlier. They start a quarter
    // of the way up the branch and alternate sides; each sits on a short stalk turned about 61
    // degrees off the branch, and the pod itself is turned about 23 degrees off.
    const int nPods = s >= 7 ? 7 : (s == 6 ? 3 : 0);
    for (int i = 0; i < nPods; ++i) {
        const double t = 0.25 + 0.6 * i / std::max(1, nPods);
        const P at = along(br, t);
        const double a = angleAlong(br, t);
        const double side = (i % 2 == 0) ? -38 : 38;
        p.setPen(pen(podTint.line, 0.8));
        const P st = at + dirOf(a + side * 1.6) * 3;
        p.drawLine(at, st);
        pod(p, st, a + side * 0.6, 17 * size, 1.6, podTint, 0, false);
    }
    // Pods are drawn before the top, so buds and flowers cover them. Stage 5 ends with a bud
    // cluster, stages 6 and 7 draw flowers, and from stage 8 only the pods remain.
    const P top = br.back();
    if (s == 5) {
        budCluster(p, top, 1.3);
        return;
    }
    if (s == 6 || s == 7) {
        // Stage 6 has nine open flowers 32 degrees apart, plus a centre flower drawn over them;
        // stage 7 keeps three, 40 degrees apart. Odd-numbered flowers sit at 0.75 of the radius,
        // which staggers the ring.
        const int nf = s == 6 ? 9 : 3;
        for (int i = 0; i < nf; ++i) {
            const double ang = -90 + (i - nf / 2.0) * (s == 6 ? 32 : 40);
            const double r = (s == 6 ? 9 : 5) * size * (i % 2 == 0 ? 1.0 : 0.75);
            const P c = top + dirOf(ang) * r + P(0, s == 6 ? 4 : 1);
            flower(p, c, 5.2 * size, 4, col::rapeYellow, QColor(230, 180, 0), i * 20,
                   col::rapeYellowLine);
        }
        if (s == 6)
            flower(p, top + P(0, -2), 5.5 * size, 4, col::rapeYellow, QColor(230, 180, 0), 45,
                   col::rapeYellowLine);
    }
}

}  // namespace

// ---------------------------------------------------------------- cereals
void cereals(QPainter& p, Rng& rng, int s) {
    if (s == 0) {
        Germ g;
        g.rx = 10;
        g.ry = 5;
        g.angle = -60;
        g.fill = QColor(220, 185, 110);
        g.shoot = 12;
        germination(p, rng, g);
        return;
    }
    const Tint t = tintAt(foliageAge(s));
    LeafSpec lf;
    lf.shape = Shape::Grass;
    lf.tint = t;
    // Stages 1 and 2 have no stem yet, only leaves fanning from the base. Stage 2 has four tillers
    // 2.5 px apart, leaning -24, -8, 8 and 24 degrees. On each shoot, every further leaf is 20
    // percent of h longer, droops more and alternates sides at a growing angle.
    if (s <= 2) {
        // young plant: leaves from the base; tillers from stage 2
        const int shoots = s == 1 ? 1 : 4;
        const double h = s == 1 ? 70 : 85;
        roots(p, P(kMidX, kGround + 2), 30, 7, rng);
        for (int k = 0; k < shoots; ++k) {
            const double lean = shoots == 1 ? 0 : (k - (shoots - 1) / 2.0) * 16;
            const P base(kMidX + (k - (shoots - 1) / 2.0) * 2.5, kGround);
            const int leaves = s == 1 ? 3 : 3;
            for (int i = 0; i < leaves; ++i) {
                lf.len = h * (0.6 + 0.2 * i);
                lf.width = 3.2;
                lf.bend = 0.15 + 0.18 * i;
                const double side = (i % 2 == 0) ? -1 : 1;
                // Each leaf on a shoot starts 3 px higher than the one before it.
                leaf(p, base + P(0, -i * 3), -90 + lean + side * (8 + 14 * i), lf);
            }
        }
        return;
    }
    // The table is indexed by s, so s must be 0 to 9; the entries below 3 are never read here.
    static const double heights[10] = {0, 0, 0, 150, 190, 215, 225, 228, 222, 205};
    const double h = heights[s];
    const int n = 5;
    const QColor stemCol = s >= 8 ? t.line : col::stem;
    roots(p, P(kMidX, kGround + 2), 35, 8, rng);
    // Draws five culms. off runs from -2 to 2 and sets the lean (6 degrees per step, 4 at stage
    // 9), a 2 px spacing at the base and a height 5 percent lower for each step away from the
    // centre.
    for (int k = 0; k < n; ++k) {
        const double off = k - (n - 1) / 2.0;
        const double lean = off * (s == 9 ? 4 : 6);
        const double droop = s == 9 ? 0.08 : (s == 8 ? 0.05 : 0.0);
        const double hk = h * (1.0 - 0.05 * std::abs(off));
        const auto st = leanStalk(P(kMidX + off * 2, kGround), hk, lean, droop);
        stalk(p, st, 1.8, stemCol);
        // nodes and leaves
        const auto nodes = nodesOf(st, 4, 0.12, 0.72);
        // Four nodes sit between 12 and 72 percent of the culm, and the top one carries the
        // shorter, wider flag leaf. Leaves droop more at stages 8 and 9. Because side depends on i
        // + k, leaves also alternate between neighbouring culms.
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            p.setPen(pen(stemCol.darker(120), 1.6));
            p.drawLine(nodes[i] + P(-1.6, 0), nodes[i] + P(1.6, 0));
            const bool flag = i + 1 == nodes.size();
            lf.len = flag ? 40 : 55;
            lf.width = flag ? 3.2 : 2.8;
            lf.bend = s == 9 ? 1.2 : (s == 8 ? 0.7 : 0.35);
            const double side = ((i + k) % 2 == 0) ? -1 : 1;
            leaf(p, nodes[i], -90 + lean + side * (35 + 5 * i), lf);
        }
        const P top = st.back();
        const double topAng = angleAlong(st, 0.98);
        // Booting stage: an Oval sheath near the top, aligned with the end of the culm.
        if (s == 4) {
            // booting: swollen flag-leaf sheath
            LeafSpec sh;
            sh.len = 26;
            sh.width = 3.3;
            sh.shape = Shape::Oval;
            sh.tint = t;
            leaf(p, along(st, 0.86), topAng, sh);
        } else if (s >= 5) {
            // The ear follows the culm's end direction, then turns 22 degrees at stage 8 and 50 at
            // stage 9 toward the culm's lean; the middle culm, with lean 0, turns right. At stage
            // 5 the ear base is pulled 12 px back into the stem, and a short sheath drawn
            // afterwards covers it. Anthers appear only at stage 6.
            const double earLen = 30;
            double a = topAng;
            if (s == 8) a += lean >= 0 ? 22 : -22;
            if (s == 9) a += lean >= 0 ? 50 : -50;
            const P eb = s == 5 ? top - dirOf(a) * 12 : top;
            ear(p, eb, a, earLen, 6.5, t, true, s == 6);
            if (s == 5) {
                // the upper part of the sheath still around the ear's base
                LeafSpec sh;
                sh.len = 18;
                sh.width = 3.0;
                sh.shape = Shape::Oval;
                sh.tint = t;
                leaf(p, along(st, 0.87), topAng, sh);
            }
        }
    }
}

// ----------------------------------------------------------------- maize
namespace {
void maizeTassel(QPainter& p, P top, const Tint& t, int s) {
    // Stage 5 shows only a short spike with five stubs and returns. Later stages add three branch
    // pairs that curve outward and down, with hanging anthers at stage 6. From stage 8 the tassel
    // takes the aged line colour.
    const QColor c = s >= 8 ? t.line : QColor(150, 140, 60);
    const double len = s == 5 ? 26 : 44;
    p.setPen(pen(c, 1.4));
    p.drawLine(top, top + P(0, -len));
    if (s == 5) {
        for (int i = 0; i < 5; ++i) {
            const P a = top + P(0, -len * (0.3 + 0.14 * i));
            p.drawLine(a, a + P(i % 2 ? 3 : -3, -6));
        }
        return;
    }
    // Branches higher on the spike are shorter: starting 8 px above the top, each pair is 9 px
    // higher and reaches 22, 18 and then 14 px outward.
    for (int side = -1; side <= 1; side += 2)
        for (int i = 0; i < 3; ++i) {
            const P a = top + P(0, -8 - i * 9);
            const P e = a + P(side * (22 - i * 4), 6 + i * 2);
            QPainterPath br;
            br.moveTo(a);
            br.quadTo(a + P(side * 8, -6), e);
            p.setPen(pen(c, 1.1));
            p.setBrush(Qt::NoBrush);
            p.drawPath(br);
            if (s == 6)
                for (int k = 1; k < 4; ++k) {
                    const P q = a + (e - a) * (k / 4.0) + P(0, -2);
                    p.setPen(pen(QColor(200, 170, 40), 0.6));
                    p.drawLine(q, q + P(0, 4));
                    p.setBrush(QColor(240, 220, 100));
                    p.drawRect(QRectF(q.x() - 1, q.y() + 4, 2, 3));
                }
        }
}

void maizeCob(QPainter& p, P at, double ang, int s) {
    // The cob is smaller at stage 6 and full size from stage 7.
    const double len = s == 6 ? 40 : 52;
    const double w = s == 6 ? 8.5 : 11;
    // Stage 8: two husk halves splay 14 degrees apart, the yellow cob is drawn between them, and
    // seven cross lines along the cob's axis mark the kernel rows.
    if (s == 8) {
        // husk opened, yellow kernels showing
        LeafSpec husk;
        husk.len = len;
        husk.width = w * 0.9;
        husk.shape = Shape::Oval;
        husk.tint = tintAt(1.2);
        husk.midrib = false;
        leaf(p, at, ang - 14, husk);
        leaf(p, at, ang + 14, husk);
        LeafSpec cob;
        cob.len = len * 0.9;
        cob.width = w * 0.8;
        cob.shape = Shape::Round;
        cob.tint = Tint{QColor(200, 150, 0), QColor(250, 205, 40)};
        cob.midrib = false;
        const P tip = leaf(p, at + dirOf(ang) * 3, ang, cob);
        p.setPen(pen(QColor(200, 150, 0), 0.6));
        const P d = (tip - at) / len;
        const P nrm(-d.y(), d.x());
        for (int i = 1; i < 8; ++i) {
            const P c = at + (tip - at) * (i / 8.0);
            p.drawLine(c - nrm * w * 0.6, c + nrm * w * 0.6);
        }
        return;
    }
    // Other stages show a closed, veined husk. Its tip anchors five silks fanned 14 degrees apart
    // that hang 7 px down; they are long and reddish at stage 6, short and brown later.
    LeafSpec husk;
    husk.len = len;
    husk.width = w;
    husk.shape = Shape::Oval;
    husk.tint = s == 9 ? tintAt(1.9) : Tint{col::leafLine, QColor(175, 215, 140)};
    husk.veins = 3;
    const P tip = leaf(p, at, ang, husk);
    // silks
    const QColor silk = s == 6 ? QColor(200, 90, 70) : QColor(140, 80, 40);
    p.setPen(pen(silk, 1.0));
    for (int i = -2; i <= 2; ++i) {
        QPainterPath sp;
        sp.moveTo(tip);
        const P e = tip + dirOf(ang + i * 14) * (s == 6 ? 20 : 12) + P(0, 7);
        sp.quadTo(tip + dirOf(ang + i * 10) * 6, e);
        p.setBrush(Qt::NoBrush);
        p.drawPath(sp);
    }
}
}  // namespace

void maize(QPainter& p, Rng& rng, int s) {
    if (s == 0) {
        Germ g;
        g.rx = 7;
        g.ry = 6;
        g.angle = 20;
        g.fill = QColor(245, 200, 60);
        g.line = QColor(180, 130, 20);
        g.shoot = 12;
        germination(p, rng, g);
        return;
    }
    const Tint t = agedTint(greenTint(), s);
    LeafSpec lf;
    lf.shape = Shape::Lance;
    lf.tint = t;
    lf.veins = 0;
    // Stages 1 and 2: a short stem carries 3 or 6 leaves. f runs from 0 to 1 up the stem, so
    // higher leaves are longer (0.7 to 1.1 of the base length), droop less and stand closer to
    // vertical (from 60 down to 25 degrees off).
    if (s <= 2) {
        const int leaves = s == 1 ? 3 : 6;
        const double h = s == 1 ? 14 : 30;
        roots(p, P(kMidX, kGround + 2), 30, 7, rng);
        const auto st = leanStalk(P(kMidX, kGround), h, 0);
        stalk(p, st, 3.0, col::stem);
        for (int i = 0; i < leaves; ++i) {
            const double f = double(i) / std::max(1, leaves - 1);
            lf.len = (s == 1 ? 42 : 58) * (0.7 + 0.4 * f);
            lf.width = s == 1 ? 4.5 : 5.5;
            lf.bend = 0.35 + 0.25 * (1 - f);
            const double side = (i % 2 == 0) ? -1 : 1;
            leaf(p, along(st, 0.2 + 0.8 * f), -90 + side * (60 - 35 * f), lf);
        }
        return;
    }
    // Indexed by s; only stages 3 to 9 reach this line.
    static const double heights[10] = {0, 0, 0, 150, 205, 225, 235, 238, 235, 225};
    const double h = heights[s];
    const QColor stemCol = s >= 8 ? t.line : col::stem;
    roots(p, P(kMidX, kGround + 2), 40, 9, rng);
    // brace roots
    p.setPen(pen(col::root, 1.2));
    p.drawLine(P(kMidX - 1, kGround - 6), P(kMidX - 8, kGround + 2));
    p.drawLine(P(kMidX + 1, kGround - 6), P(kMidX + 8, kGround + 2));
    const auto st = leanStalk(P(kMidX, kGround), h, 0, 0);
    stalk(p, st, 4.5, stemCol);
    // There are eight leaves at stage 3 and eleven later, with nodes from 6 to 86 percent of the
    // stem. Leaf length peaks at f = 0.4 with 95 px; it is 79.8 at the base and 72.2 at the top.
    // Until stage 7, lower leaves droop more, with bend falling from 0.9 to 0.45.
    const int leaves = s == 3 ? 8 : 11;
    for (int i = 0; i < leaves; ++i) {
        const double f = double(i) / (leaves - 1);
        const P at = along(st, 0.06 + 0.8 * f);
        p.setPen(pen(stemCol.darker(125), 1.5));
        p.drawLine(at + P(-2.5, 0), at + P(2.5, 0));
        lf.len = 95 * (1.0 - 0.4 * std::abs(f - 0.4));
        lf.width = 5.5;
        lf.bend = s == 9 ? 1.2 : (s == 8 ? 1.0 : 0.9 - 0.45 * f);
        const double side = (i % 2 == 0) ? -1 : 1;
        leaf(p, at, -90 + side * (40 - 15 * f), lf);
    }
    // The tassel appears from stage 5. From stage 6 a cob sits at 48 percent of the stem, pointing
    // up and to the right until it hangs down at stage 9.
    if (s >= 5) maizeTassel(p, st.back(), t, s);
    if (s >= 6) {
        const P at = along(st, 0.48);
        const double ang = s == 9 ? 70 : -62;
        maizeCob(p, at + P(2, 0), ang, s);
    }
}

// ---------------------------------------------------------- oilseed rape
void oilseedRape(QPainter& p, Rng& rng, int s) {
    if (s == 0) {
        Germ g;
        g.rx = 4;
        g.ry = 4;
        g.fill = QColor(60, 40, 30);
        g.line = QColor(30, 20, 10);
        g.hook = true;
        g.shoot = 10;
        g.depth = 20;
        germination(p, rng, g);
        return;
    }
    const Tint t = agedTint(kBlueGreen, s);
    LeafSpec lf;
    lf.shape = Shape::Oval;
    lf.tint = t;
    lf.wavy = true;
    lf.veins = 3;
    // Fibrous roots use a narrow fan (0.6), and a thicker taproot is drawn as a stalk reaching 55
    // px down.
    roots(p, P(kMidX, kGround + 2), 40, 5, rng, 0.6);
    stalk(p, {P(kMidX, kGround), P(kMidX, kGround + 30), P(kMidX + 1, kGround + 55)}, 2.0,
          col::root);
    // Stages 1 to 3: a rosette of 4, 7 or 9 leaves fans over 150 degrees from just above the
    // ground. The (i * 7) % 4 term cycles 0, 3, 2, 1, so leaf lengths vary between 75 and 100
    // percent of l. Stage 3 adds a 45 px stem topped by a bud cluster.
    if (s <= 3) {
        // rosette, growing
        const int n = s == 1 ? 4 : (s == 2 ? 7 : 9);
        const double l = s == 1 ? 32 : (s == 2 ? 50 : 58);
        if (s == 1) cotyledons(p, P(kMidX, kGround), 7, 10, 5, t);
        for (int i = 0; i < n; ++i) {
            const double a = -90 + (i - (n - 1) / 2.0) * (150.0 / n);
            lf.len = l * (0.75 + 0.25 * ((i * 7) % 4) / 3.0);
            lf.width = lf.len * 0.28;
            lf.bend = 0.25;
            leaf(p, P(kMidX, kGround - 2), a, lf);
        }
        if (s == 3) {
            const auto st = leanStalk(P(kMidX, kGround - 2), 45, 0);
            stalk(p, st, 2.5, col::stem);
            budCluster(p, st.back(), 1.0);
        }
        return;
    }
    static const double heights[10] = {0, 0, 0, 0, 130, 170, 225, 235, 230, 215};
    const double h = heights[s];
    const QColor stemCol = s >= 8 ? t.line : col::stem;
    // Only stage 9 droops; the stem always leans 2 degrees to the right.
    const double droop = s == 9 ? 0.12 : 0.0;
    const auto st = leanStalk(P(kMidX, kGround), h, 2, droop);
    stalk(p, st, 3.0, stemCol);
    // stem leaves (gone by ripening)
    if (s <= 7) {
        for (int i = 0; i < 5; ++i) {
            const double f = i / 4.0;
            lf.len = 48 * (1 - 0.55 * f);
            lf.width = lf.len * 0.28;
            lf.bend = 0.3;
            const double side = (i % 2 == 0) ? -1 : 1;
            leaf(p, along(st, 0.05 + 0.45 * f), -90 + side * (55 - 10 * f), lf);
        }
    }
    // Stage 4 ends with the bud cluster; it draws no branches or racemes.
    if (s == 4) {
        budCluster(p, st.back(), 1.2);
        return;
    }
    // side branches from the upper stem, each ending in a raceme
    const double size = 1.0;
    // Side branches: 2 at stage 5 and 4 later, at 45, 55, 65 and 75 percent of the stem,
    // alternating left and right. Branch length falls by 8 percent of h for each branch and is cut
    // to 40 percent at stage 5. Each branch is a three-point stalk bending outward and up, ending
    // in a raceme.
    const int nb = s == 5 ? 2 : 4;
    for (int i = 0; i < nb; ++i) {
        const double f = 0.45 + 0.1 * i;
        const P at = along(st, f);
        const double side = (i % 2 == 0) ? -1 : 1;
        const double bl = h * (0.55 - 0.08 * i) * (s == 5 ? 0.4 : 1.0);
        std::vector<P> br{at, at + P(side * bl * 0.25, -bl * 0.45), at + P(side * bl * 0.38, -bl)};
        stalk(p, br, 1.8, stemCol);
        brassicaRaceme(p, br, s, size);
    }
    // The main raceme uses the upper half of the stem's points: st has 11 points, so indices 5 to
    // 10.
    std::vector<P> topPart(st.begin() + st.size() / 2, st.end());
    brassicaRaceme(p, topPart, s, size);
}

// ------------------------------------------------------------ sugar beet
namespace {
void beetRoot(QPainter& p, double size) {
    // The half width of 15 * size and the length of 80 * size scale the whole root. The outline
    // runs down the left side to a point, up the right side, and back over the top along a curve
    // that bulges 6 * size above the shoulders.
    const double w = 15 * size;  // half width
    const double top = kGround - 7 * size;
    const double len = 80 * size;
    QPainterPath r;
    r.moveTo(kMidX - w * 0.8, top);
    r.cubicTo(P(kMidX - w * 1.15, kGround + len * 0.15), P(kMidX - w * 0.6, kGround + len * 0.6),
              P(kMidX, kGround + len));
    r.cubicTo(P(kMidX + w * 0.6, kGround + len * 0.6), P(kMidX + w * 1.15, kGround + len * 0.15),
              P(kMidX + w * 0.8, top));
    r.quadTo(P(kMidX, top - 6 * size), P(kMidX - w * 0.8, top));
    p.setPen(pen(QColor(150, 125, 90), 1.2));
    p.setBrush(QColor(242, 234, 212));
    p.drawPath(r);
    // crown, green above the soil
    p.setPen(pen(col::leafLine, 1.0));
    p.setBrush(QColor(190, 215, 150));
    // The green crown is the upper half of a chord; Qt takes its angles in units of 1/16 degree.
    p.drawChord(QRectF(kMidX - w * 0.8, top - 5 * size, w * 1.6, 10 * size), 0, 180 * 16);
    p.setPen(pen(QColor(190, 170, 130), 0.7));
    // Three growth-ring arcs, each narrower than the one above.
    for (int i = 1; i < 4; ++i) {
        const double y = kGround + len * (0.12 + 0.17 * i);
        const double hw = w * (1.0 - 0.2 * i) * 0.85;
        p.drawArc(QRectF(kMidX - hw, y - 3, hw * 2, 6), 200 * 16, 140 * 16);
    }
    stalk(p,
          {P(kMidX, kGround + len), P(kMidX + 1, kGround + len + 10),
           P(kMidX - 1, kGround + len + 18)},
          0.9, col::root);
}
}  // namespace

void sugarBeet(QPainter& p, Rng& rng, int s) {
    if (s == 0) {
        Germ g;
        g.rx = 6;
        g.ry = 5;
        g.fill = QColor(170, 140, 95);
        g.line = QColor(110, 80, 50);
        g.hook = true;
        g.shoot = 10;
        g.depth = 22;
        germination(p, rng, g);
        // corky seed-ball surface
        p.setPen(pen(QColor(110, 80, 50), 0.6));
        // These strokes come after germination has restored the painter, so they are in unscaled
        // picture coordinates.
        p.drawLine(P(kMidX - 3, kGround + 20), P(kMidX + 2, kGround + 24));
        p.drawLine(P(kMidX - 2, kGround + 27), P(kMidX + 3, kGround + 25));
        return;
    }
    // The second year starts at stage 5: a smaller rosette plus a seed stalk.
    const int year2 = s >= 5;
    const Tint t = agedTint(greenTint(), s);
    LeafSpec lf;
    lf.shape = Shape::Oval;
    lf.tint = t;
    lf.wavy = true;
    lf.veins = 4;
    // Root scale by stage: stages 1 and 2 do not use it, stage 3 is 0.6, and the root is full size
    // from stage 4.
    static const double rootSize[10] = {0, 0.2, 0.35, 0.6, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0};
    // Stages 1 and 2: the taproot is a plain stalk whose depth and pen width grow with s (60 px
    // and 2.2 wide at stage 1, 80 px and 3.2 at stage 2). Cotyledons are added, plus 2 or 5 leaves
    // on petioles fanned 28 degrees apart.
    if (s <= 2) {
        stalk(p,
              {P(kMidX, kGround), P(kMidX, kGround + 20 + 20 * s),
               P(kMidX + 1, kGround + 40 + 20 * s)},
              1.2 + s, QColor(200, 185, 150));
        cotyledons(p, P(kMidX, kGround), 5, 9, 3, t);
        const int n = s == 1 ? 2 : 5;
        for (int i = 0; i < n; ++i) {
            const double a = -90 + (i - (n - 1) / 2.0) * 28;
            const double petiole = s == 1 ? 12 : 20;
            const P e = P(kMidX, kGround - 3) + dirOf(a) * petiole;
            stalk(p, {P(kMidX, kGround - 3), e}, 1.3, t.line);
            lf.len = s == 1 ? 20 : 32;
            lf.width = lf.len * 0.35;
            lf.bend = 0.1;
            leaf(p, e, a, lf);
        }
        return;
    }
    // The root is drawn first, so the rosette covers its crown.
    beetRoot(p, rootSize[s]);
    // rosette of large leaves on long petioles
    const int n = year2 ? 6 : 10;
    // The first year has 10 large leaves and the second year 6 smaller ones, fanned over 160
    // degrees on petioles from 8 px above ground. Droop rises from 0.12 to 0.4 at stage 8 and 0.9
    // at stage 9; it lowers each petiole end and bends the blade. (i * 5) % 3 cycles 0, 2, 1,
    // giving length factors 0.8, 1.0 and 0.9.
    const double petiole = year2 ? 22 : 34;
    const double l = year2 ? 34 : 50;
    for (int i = 0; i < n; ++i) {
        const double a = -90 + (i - (n - 1) / 2.0) * (160.0 / n);
        const double droop = s == 9 ? 0.9 : (s == 8 ? 0.4 : 0.12);
        const P base(kMidX, kGround - 8);
        const P e = base + dirOf(a) * petiole + P(0, droop * petiole * 0.5);
        stalk(p, {base, base + dirOf(a) * petiole * 0.5, e}, 1.6, t.line);
        lf.len = l * (0.8 + 0.2 * ((i * 5) % 3) / 2.0);
        lf.width = lf.len * 0.36;
        lf.bend = droop;
        leaf(p, e, a, lf);
    }
    if (!year2) return;
    // seed stalk of the second year
    const QColor stemCol = s >= 8 ? t.line : col::stem;
    // Stalk heights by stage; only stages 5 to 9 reach this line.
    static const double hs[10] = {0, 0, 0, 0, 0, 70, 190, 200, 200, 190};
    const double h = hs[s];
    const auto st = leanStalk(P(kMidX, kGround - 10), h, 0, s == 9 ? 0.15 : 0);
    stalk(p, st, 2.4, stemCol);
    // There are two branches at stage 5 and six later, from 35 to 95 percent of the stalk.
    // Branches are shorter higher up and much shorter at stage 5. Each gets a small leaf at its
    // base and six clusters along it, whose colour follows the stage from green bud to brown seed.
    const int nb = s == 5 ? 2 : 6;
    for (int i = 0; i < nb; ++i) {
        const double f = 0.35 + 0.6 * i / std::max(1, nb - 1);
        const P at = along(st, f);
        const double side = (i % 2 == 0) ? -1 : 1;
        const double bl = (s == 5 ? 18 : 55) * (1.1 - f * 0.6);
        std::vector<P> br{at, at + P(side * bl * 0.4, -bl * 0.4),
                          at + P(side * bl * 0.7, -bl * 0.9)};
        stalk(p, br, 1.2, stemCol);
        LeafSpec sl;
        sl.len = 12;
        sl.width = 3;
        sl.tint = t;
        sl.shape = Shape::Lance;
        leaf(p, at, -90 + side * 60, sl);
        // clusters of small flowers / seed balls along the branch
        const QColor fc = s == 5   ? QColor(150, 195, 110)
                          : s == 6 ? QColor(205, 220, 120)
                          : s == 7 ? QColor(140, 170, 90)
                          : s == 8 ? QColor(175, 140, 80)
                                   : QColor(130, 95, 60);
        for (int k = 1; k <= 6; ++k) {
            const P c = along(br, k / 6.5);
            p.setPen(pen(fc.darker(150), 0.6));
            p.setBrush(fc);
            p.drawEllipse(c + P(side * 1.5, 0), 2.2, 2.2);
        }
    }
}

// ---------------------------------------------------------------- potato
namespace {
void tuber(QPainter& p, P c, double rx, double ry, double ang) {
    seedShape(p, c, rx, ry, ang, QColor(222, 192, 135), QColor(150, 110, 60));
    p.setPen(pen(QColor(150, 110, 60), 0.8));
    p.drawPoint(c + P(rx * 0.3, -ry * 0.2));
    p.drawPoint(c + P(-rx * 0.4, ry * 0.1));
}
}  // namespace

void potato(QPainter& p, Rng& rng, int s) {
    // The seed tuber sits 38 px below ground, and every underground part is placed relative to it.
    const P seedTuber(kMidX, kGround + 38);
    // Stage 0 is a sprouting seed tuber: one pale sprout breaks the surface with a green tip, and
    // two short sprouts grow from other eyes.
    if (s == 0) {
        roots(p, seedTuber + P(0, 8), 20, 4, rng);
        tuber(p, seedTuber, 18, 12, 0);
        // sprouts from the eyes, one reaching the surface
        stalk(p, {seedTuber + P(2, -11), P(kMidX + 3, kGround + 10), P(kMidX + 2, kGround - 6)},
              3.0, QColor(190, 150, 190));
        p.setPen(pen(QColor(160, 110, 160), 1.0));
        p.setBrush(QColor(150, 200, 120));
        p.drawEllipse(P(kMidX + 2, kGround - 8), 3, 3.5);
        stalk(p, {seedTuber + P(-12, -7), seedTuber + P(-18, -14)}, 3.0, QColor(190, 150, 190));
        stalk(p, {seedTuber + P(13, -5), seedTuber + P(20, -10)}, 3.0, QColor(190, 150, 190));
        return;
    }
    const Tint t = agedTint(Tint{QColor(35, 105, 40), QColor(120, 185, 95)}, s);
    roots(p, seedTuber + P(0, 8), 28, 6, rng);
    // stolons and new tubers from stage 4
    if (s >= 4) {
        // From stage 4, six stolons run from the underground stem to fixed spots, each ending in a
        // tuber. The tubers grow from 0.45 at stage 4 to 0.7 at stages 5 and 6, and reach full
        // size from stage 7. Each is turned by 0.2 degrees per pixel of sideways offset.
        const double size = s == 4 ? 0.45 : s <= 6 ? 0.7 : 1.0;
        const P spots[6] = {P(-45, 22), P(40, 18), P(-28, 52), P(30, 55), P(-58, 50), P(56, 44)};
        for (const P& d : spots) {
            const P c = P(kMidX, kGround) + d;
            stalk(p,
                  {P(kMidX, kGround + 12), P(kMidX + d.x() * 0.5, kGround + 12 + d.y() * 0.2), c},
                  0.9, QColor(200, 185, 150));
            tuber(p, c, 13 * size, 9 * size, d.x() * 0.2);
        }
    }
    // Drawn after the new tubers and smaller than at stage 0.
    tuber(p, seedTuber, 13, 9, 0);  // the shrinking seed tuber
    static const double heights[10] = {0, 30, 55, 90, 110, 118, 125, 125, 115, 55};
    const double h = heights[s];
    // There is one stem at stage 1 and three later, leaning -15, 0 and 15 degrees. Each stem has
    // an underground piece running from the seed tuber to its base, and 2 or 3 pinnate leaves on
    // alternating sides. At stage 9 the leaves are turned 60 degrees further down.
    const int stems = s == 1 ? 1 : 3;
    LeafSpec lt;
    lt.shape = Shape::Oval;
    lt.tint = t;
    lt.len = s == 1 ? 9 : 12;
    lt.width = lt.len * 0.42;
    lt.veins = 0;
    for (int k = 0; k < stems; ++k) {
        const double lean = stems == 1 ? 0 : (k - 1) * 15;
        const double droop = s == 9 ? 0.6 : 0.0;
        const auto st =
            leanStalk(P(kMidX + (k - 1) * 2, kGround + (s == 9 ? 0 : 0)), h, lean, droop);
        stalk(p, {seedTuber + P(0, -8), P(kMidX + (k - 1) * 2, kGround)}, 2.0,
              QColor(200, 185, 150));
        stalk(p, st, 2.5, s >= 8 ? t.line : col::stem);
        const int nl = s == 1 ? 2 : 3;
        for (int i = 0; i < nl; ++i) {
            const double f = 0.3 + 0.7 * i / std::max(1, nl - 1);
            const double side = ((i + k) % 2 == 0) ? -1 : 1;
            const double ang = -90 + lean * 0.5 + side * 50 + (s == 9 ? 60 * side : 0);
            pinnateLeaf(p, along(st, f), ang, s == 1 ? 22 : 42, s == 1 ? 1 : 3, lt, true,
                        s >= 8 ? 0.5 : 0.12);
        }
        const P top = st.back();
        // The top of each stem carries buds at stage 5, pale violet flowers at stage 6, green
        // berries at stage 7 and yellowish berries at stage 8.
        if (s == 5) {
            for (int i = 0; i < 5; ++i)
                bud(p, top + P((i - 2) * 5, -4 - (i % 2) * 4), 3.2, -90 + (i - 2) * 20,
                    QColor(160, 200, 120), col::leafLine);
        } else if (s == 6) {
            for (int i = 0; i < 4; ++i)
                flower(p, top + P((i - 1.5) * 10, -5 - (i % 2) * 8), 8, 5, QColor(235, 225, 250),
                       QColor(240, 200, 30), i * 17, QColor(140, 120, 170));
        } else if (s == 7 || s == 8) {
            for (int i = 0; i < 3; ++i) {
                const P c = top + P((i - 1) * 6, -3 - (i % 2) * 4);
                p.setPen(pen(t.line, 0.8));
                p.drawLine(top, c);
                fruit(p, c, 5, s == 7 ? QColor(130, 185, 90) : QColor(170, 180, 90), col::leafLine);
            }
        }
    }
}

// -------------------------------------------------------- beans and peas
void beansPeas(QPainter& p, Rng& rng, int s) {
    if (s == 0) {
        Germ g;
        g.rx = 10;
        g.ry = 7;
        g.angle = 15;
        g.fill = QColor(205, 180, 125);
        g.line = QColor(130, 100, 60);
        g.hook = true;
        g.shoot = 11;
        g.depth = 25;
        germination(p, rng, g);
        return;
    }
    const Tint t = agedTint(kBlueGreen, s);
    roots(p, P(kMidX, kGround + 2), 40, 6, rng, 0.8);
    // root nodules
    p.setPen(pen(col::root, 0.8));
    p.setBrush(QColor(230, 200, 170));
    p.drawEllipse(P(kMidX - 9, kGround + 14), 2, 2);
    p.drawEllipse(P(kMidX + 7, kGround + 20), 2, 2);
    static const double heights[10] = {0, 40, 70, 120, 150, 170, 185, 190, 185, 170};
    const double h = heights[s];
    // From stage 2 there are three stems: the middle one at full height and the side ones at 85
    // percent. The leaf count is hk / 34 but at least 2, so at stage 7 the middle stem (190) gets
    // 5 leaves and the side stems (161.5) get 4.
    const int stems = s == 1 ? 1 : 3;
    LeafSpec lt;
    lt.shape = Shape::Oval;
    lt.tint = t;
    lt.len = 16;
    lt.width = 7;
    for (int k = 0; k < stems; ++k) {
        const double lean = stems == 1 ? 0 : (k - 1) * 10;
        const double hk = k == 1 ? h : h * 0.85;
        const auto st = leanStalk(P(kMidX + (k - 1) * 3, kGround), hk, lean, s == 9 ? 0.05 : 0.0);
        stalk(p, st, 2.4, s >= 8 ? t.line : col::stem);
        const int nl = std::max(2, int(hk / 34));
        for (int i = 0; i < nl; ++i) {
            const double f = 0.18 + 0.8 * i / std::max(1, nl - 1);
            const P at = along(st, f);
            const double side = ((i + k) % 2 == 0) ? -1 : 1;
            // Pinnate leaves with two leaflet pairs and a tendril are drawn through stage 8; stage
            // 9 has no leaves.
            if (s <= 7 || s == 8) {
                const double ang = -90 + lean + side * 50;
                pinnateLeaf(p, at, ang, 30, 2, lt, false, s == 8 ? 0.5 : 0.1, true);
            }
            // flowers, then pods, in the leaf axils of the middle nodes
            if (f > 0.3 && f < 0.85) {
                // Organs appear only at nodes between 30 and 85 percent of the stem, on the side
                // opposite the leaf. Stage 5 has a bud and stage 6 white flowers. From stage 7
                // there are four-seeded pods, whose tint goes from green to grey to nearly black.
                const P ax = at + P(-side * 3, -2);
                if (s == 5) {
                    bud(p, ax, 3.5, -90 - side * 30, QColor(170, 210, 140), col::leafLine);
                } else if (s == 6) {
                    // white flower with a dark wing spot
                    seedShape(p, ax + P(-side * 7, -1), 8, 4.5, -side * 20, QColor(250, 250, 245),
                              QColor(120, 120, 120));
                    seedShape(p, ax + P(-side * 7, 3), 5, 3, -side * 35, QColor(245, 245, 240),
                              QColor(120, 120, 120));
                    p.setPen(Qt::NoPen);
                    p.setBrush(QColor(40, 30, 40));
                    p.drawEllipse(ax + P(-side * 8, 2.5), 2.4, 1.8);
                } else if (s >= 7) {
                    const Tint pt = s == 7   ? Tint{col::leafLine, QColor(160, 210, 120)}
                                    : s == 8 ? Tint{QColor(90, 90, 60), QColor(140, 140, 90)}
                                             : Tint{QColor(30, 25, 20), QColor(60, 50, 40)};
                    pod(p, ax, -90 - side * 25, 40, 6, pt, 4, false);
                }
            }
        }
        const P top = st.back();
        LeafSpec tip = lt;
        tip.len = 8;
        tip.width = 3.5;
        // Two small tip leaves are drawn through stage 8.
        if (s <= 8) {
            leaf(p, top, -90 + lean - 20, tip);
            leaf(p, top, -90 + lean + 20, tip);
        }
    }
}

// ------------------------------------------------- cabbage, leafy vegetables
void cabbage(QPainter& p, Rng& rng, int s) {
    if (s == 0) {
        Germ g;
        g.rx = 3.5;
        g.ry = 3.5;
        g.fill = QColor(110, 60, 40);
        g.line = QColor(60, 30, 20);
        g.hook = true;
        g.shoot = 10;
        g.depth = 18;
        germination(p, rng, g);
        return;
    }
    const Tint t = agedTint(kBlueGreen, s);
    LeafSpec lf;
    lf.shape = Shape::Round;
    lf.tint = t;
    lf.veins = 4;
    lf.wavy = true;
    roots(p, P(kMidX, kGround + 2), 35, 7, rng);
    // Stages 1 to 3: an open rosette of 2, 5 or 8 round leaves fans over 165 degrees from a base
    // raised 5 px, or 12 px at stage 3. From stage 2 a short stem joins that base to the ground.
    if (s <= 3) {
        if (s == 1) cotyledons(p, P(kMidX, kGround), 6, 7, 4.5, t);
        const int n = s == 1 ? 2 : (s == 2 ? 5 : 8);
        const double l = s == 1 ? 26 : (s == 2 ? 42 : 56);
        const P base(kMidX, kGround - (s == 3 ? 12 : 5));
        if (s >= 2) stalk(p, {P(kMidX, kGround), base}, 3, QColor(150, 185, 150));
        for (int i = 0; i < n; ++i) {
            const double a = -90 + (i - (n - 1) / 2.0) * (165.0 / n);
            lf.len = l;
            lf.width = l * 0.42;
            lf.bend = 0.18;
            leaf(p, base, a, lf);
        }
        return;
    }
    // outer leaves around a head
    const P base(kMidX, kGround - 24);
    // From stage 4 a thick stem lifts the leaves and head 24 px above the ground.
    stalk(p, {P(kMidX, kGround), base}, 5, QColor(150, 185, 150));
    const double droop = s == 9 ? 0.35 : (s == 8 ? 0.22 : 0.08);
    // Six outer leaves sit at -168, -142 and -116 degrees and at -12, -38 and -64 degrees, leaving
    // the space above the stem open for the head. Droop rises at stages 8 and 9.
    for (int i = 0; i < 6; ++i) {
        const double a = (i < 3) ? -168 + i * 26 : -12 - (i - 3) * 26;
        lf.len = 62;
        lf.width = 21;
        lf.bend = droop;
        leaf(p, base, a, lf);
    }
    const double hr = 36;
    // The head centre sits 0.75 of the head radius above the stem top, so the ellipse overlaps the
    // leaf bases.
    const P hc(kMidX, base.y() - hr * 0.75);
    // The seed stalk grows from the head centre and is drawn before the head, which then hides the
    // stalk's base. Branches sit at 35, 53 and 71 percent of the stalk. Each is 80 percent of the
    // stalk length remaining above its base and ends in a raceme at 0.9 size.
    if (s >= 5) {
        // seed stalk out of the head
        const QColor stemCol = s >= 8 ? t.line : col::stem;
        const double hh = s == 5 ? 90 : 200;
        const auto st = leanStalk(hc, hh, 0, s == 9 ? 0.1 : 0);
        stalk(p, st, 2.6, stemCol);
        const int nb = s == 5 ? 2 : 3;
        for (int i = 0; i < nb; ++i) {
            const double f = 0.35 + 0.18 * i;
            const P at = along(st, f);
            const double side = (i % 2 == 0) ? -1 : 1;
            const double bl = (hh - hh * f) * 0.8;
            std::vector<P> br{at, at + P(side * bl * 0.3, -bl * 0.5), at + P(side * bl * 0.4, -bl)};
            stalk(p, br, 1.6, stemCol);
            brassicaRaceme(p, br, s, 0.9);
        }
        std::vector<P> topPart(st.begin() + st.size() / 2, st.end());
        brassicaRaceme(p, topPart, s, 0.9);
    }
    // the head: overlapping wrapper leaves
    const QColor headFill = s >= 8 ? mix(QColor(200, 225, 175), col::yellowFill, s == 9 ? 0.8 : 0.4)
                                   : QColor(200, 228, 180);
    // The head yellows from stage 8, more at stage 9, and shrinks to 0.9 of its size from stage 5.
    p.setPen(pen(t.line, 1.2));
    p.setBrush(headFill);
    const double sx = s >= 5 ? 0.9 : 1.0;
    p.drawEllipse(hc, hr * sx, hr * 0.9 * sx);
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(t.line, 0.9));
    // Three arcs and three short lines draw the overlapping leaf edges and veins on the head; the
    // arc angles are in 1/16 degree.
    p.drawArc(QRectF(hc.x() - hr * 0.95, hc.y() - hr * 0.6, hr * 1.3, hr * 1.5), 60 * 16, 150 * 16);
    p.drawArc(QRectF(hc.x() - hr * 0.3, hc.y() - hr * 0.75, hr * 1.25, hr * 1.6), -30 * 16,
              140 * 16);
    p.drawArc(QRectF(hc.x() - hr * 0.5, hc.y() - hr * 0.85, hr * 1.0, hr * 0.9), 20 * 16, 140 * 16);
    p.setPen(pen(t.line, 0.6));
    p.drawLine(hc + P(0, hr * 0.8), hc + P(-hr * 0.1, -hr * 0.2));
    p.drawLine(hc + P(-hr * 0.1, 0), hc + P(-hr * 0.5, -hr * 0.3));
    p.drawLine(hc + P(-hr * 0.05, hr * 0.35), hc + P(hr * 0.45, hr * 0.05));
    // two wrapper leaves cupping the head
    lf.len = 30;
    // The two cupping leaves get a negative bend, so they curve upward. Changing veins to 2 here
    // affects only these last two leaves.
    lf.width = 13;
    lf.bend = -0.2;
    lf.veins = 2;
    leaf(p, base + P(-4, 0), -160, lf);
    leaf(p, base + P(4, 0), -20, lf);
}

// --------------------------------------------- carrots and root vegetables
namespace {
void carrotRoot(QPainter& p, double hw, double len) {
    // The outline starts 3 px above ground, is widest near the top and tapers to a point len below
    // the ground. A thin tail root is added, and surface ridges only when the half width is over
    // 5.
    QPainterPath r;
    r.moveTo(kMidX - hw, kGround - 3);
    r.cubicTo(P(kMidX - hw * 1.05, kGround + len * 0.4), P(kMidX - hw * 0.4, kGround + len * 0.8),
              P(kMidX, kGround + len));
    r.cubicTo(P(kMidX + hw * 0.4, kGround + len * 0.8), P(kMidX + hw * 1.05, kGround + len * 0.4),
              P(kMidX + hw, kGround - 3));
    r.closeSubpath();
    p.setPen(pen(QColor(195, 95, 20), 1.1));
    p.setBrush(QColor(245, 145, 45));
    p.drawPath(r);
    if (hw > 5) {
        p.setPen(pen(QColor(195, 95, 20), 0.7));
        for (int i = 1; i < 6; ++i) {
            const double y = kGround + len * (0.12 * i);
            const double w = hw * (1.0 - 0.13 * i) * 0.7;
            p.drawLine(P(kMidX - w, y), P(kMidX - w * 0.3, y + 1));
            p.drawLine(P(kMidX + w * 0.2, y + 5), P(kMidX + w, y + 4));
        }
    }
    stalk(p, {P(kMidX, kGround + len), P(kMidX + 1, kGround + len + 10)}, 0.8, col::root);
}

// Compound umbel seen from the side: rays from one point, small umbels.
void umbel(QPainter& p, P top, double r, int s) {
    // The colour of rays and florets follows the stage: green bud, white flowers, then green and
    // finally brown seed.
    const QColor ray = s >= 8 ? col::brownLine : col::leafLine;
    const QColor dot = s == 5   ? QColor(190, 215, 160)
                       : s == 6 ? QColor(255, 255, 255)
                       : s == 7 ? QColor(160, 190, 110)
                       : s == 8 ? QColor(150, 115, 70)
                                : QColor(120, 90, 60);
    // From stage 7, curl narrows the fan to 72.5 percent and lowers the ray ends by 0.11 r, which
    // closes the umbel.
    const double curl = s >= 7 ? 0.55 : 0.0;  // the umbel closes as the seed ripens
    const int rays = 9;
    for (int i = 0; i < rays; ++i) {
        // Nine rays fan out 9 degrees apart at stage 5 and 17 degrees later; at stage 6 they run
        // from -158 to -22 degrees. Each ray ends in five sub-rays 30 degrees apart, each carrying
        // a floret dot.
        const double a = -90 + (i - (rays - 1) / 2.0) * (s == 5 ? 9 : 17) * (1.0 - curl * 0.5);
        const P e = top + dirOf(a) * r + P(0, curl * r * 0.2);
        p.setPen(pen(ray, 0.8));
        p.drawLine(top, e);
        for (int k = -2; k <= 2; ++k) {
            const P c = e + dirOf(a + k * 30) * (r * 0.22) + P(0, -1);
            p.setPen(pen(ray, 0.5));
            p.drawLine(e, c);
            p.setPen(pen(s == 6 ? QColor(150, 150, 150) : dot.darker(140), 0.5));
            p.setBrush(dot);
            p.drawEllipse(c, 1.8, 1.8);
        }
    }
}
}  // namespace

void carrots(QPainter& p, Rng& rng, int s) {
    if (s == 0) {
        Germ g;
        g.rx = 4;
        g.ry = 2;
        g.angle = -20;
        g.fill = QColor(170, 140, 90);
        g.hook = true;
        g.shoot = 9;
        g.depth = 16;
        germination(p, rng, g);
        return;
    }
    const Tint t = agedTint(greenTint(), s);
    // Root half width and length by stage; from stage 4 the root is full size.
    static const double rootW[10] = {0, 1.5, 3, 5.5, 13, 13, 13, 13, 13, 12};
    static const double rootL[10] = {0, 40, 55, 70, 88, 88, 88, 88, 88, 85};
    // Young roots are thin stalks that use the table width as the pen width; from stage 3 the root
    // is a filled carrot outline.
    if (s <= 2) {
        stalk(p,
              {P(kMidX, kGround), P(kMidX, kGround + rootL[s] * 0.6),
               P(kMidX + 1, kGround + rootL[s])},
              rootW[s], QColor(240, 170, 90));
    } else {
        carrotRoot(p, rootW[s], rootL[s]);
    }
    // Fibrous roots hang from halfway down the main root.
    roots(p, P(kMidX, kGround + rootL[s] * 0.5), 14, 4, rng, 1.4);
    // Stage 1 adds two grass-like cotyledons on a 4 px stem.
    if (s == 1) {
        LeafSpec c;
        c.len = 12;
        c.width = 1.4;
        c.shape = Shape::Grass;
        c.tint = t;
        leaf(p, P(kMidX, kGround - 4), -135, c);
        leaf(p, P(kMidX, kGround - 4), -45, c);
        stalk(p, {P(kMidX, kGround), P(kMidX, kGround - 4)}, 1.2, t.line);
    }
    // There are 1, 4 or 7 leaves fanned over 100 degrees. From stage 8 the leaves splay: half the
    // droop is added away from vertical, to the left for leaves left of -90 and to the right for
    // the rest, the middle leaf included. Each leaf is a straight petiole to 45 percent of l,
    // followed by a two-level feathery blade.
    const int n = s == 1 ? 1 : s == 2 ? 4 : 7;
    const double l = s == 1 ? 22 : s == 2 ? 45 : s == 3 ? 70 : 85;
    for (int i = 0; i < n; ++i) {
        const double a = -90 + (i - (n - 1) / 2.0) * (n == 1 ? 0 : 100.0 / n);
        const double droop = s == 9 ? 70 : (s == 8 ? 25 : 0);
        const P base(kMidX, kGround - 2);
        const double aa = a + (a < -90 ? -droop : droop) * 0.5;
        const P mid = base + dirOf(aa) * (l * 0.45);
        stalk(p, {base, mid}, 1.3, t.line);
        featheryLeaf(p, mid, aa + (a < -90 ? -5 : 5), l * 0.55, t.line, 2);
    }
    if (s >= 5) {
        // flowering stalk of the second year
        const QColor stemCol = s >= 8 ? col::brownLine : col::stem;
        // The second-year stalk has one side branch at 60 percent, and its main umbel is larger
        // than the branch umbel.
        const double h = s == 5 ? 150 : 200;
        const auto st = leanStalk(P(kMidX, kGround - 2), h, 3, 0);
        stalk(p, st, 2.2, stemCol);
        const P at = along(st, 0.6);
        std::vector<P> br{at, at + P(-18, -30), at + P(-30, -55)};
        stalk(p, br, 1.5, stemCol);
        umbel(p, st.back(), s == 5 ? 14 : 24, s);
        umbel(p, br.back(), s == 5 ? 10 : 17, s);
        featheryLeaf(p, along(st, 0.35), -40, 30, t.line, 2);
    }
}

// ---------------------------------------------- onions and bulb vegetables
namespace {
void bulb(QPainter& p, double r, const QColor& fill, const QColor& line) {
    // The bulb centre sits 0.35 r above the ground, so most of the bulb shows above the soil. The
    // outline runs from a 6 px wide neck 1.15 r above the centre out to a rounded base r below it.
    const P c(kMidX, kGround - r * 0.35);
    QPainterPath b;
    b.moveTo(kMidX - 3, c.y() - r * 1.15);
    b.cubicTo(P(kMidX - r * 1.3, c.y() - r * 0.5), P(kMidX - r * 1.1, c.y() + r * 0.9),
              P(kMidX, c.y() + r));
    b.cubicTo(P(kMidX + r * 1.1, c.y() + r * 0.9), P(kMidX + r * 1.3, c.y() - r * 0.5),
              P(kMidX + 3, c.y() - r * 1.15));
    b.closeSubpath();
    p.setPen(pen(line, 1.1));
    p.setBrush(fill);
    p.drawPath(b);
    p.setPen(pen(line, 0.6));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(kMidX - r * 0.6, c.y() - r, r * 1.2, r * 2), 100 * 16, 160 * 16);
    p.drawArc(QRectF(kMidX - r * 0.3, c.y() - r, r * 0.9, r * 2), -80 * 16, 150 * 16);
}
}  // namespace

void onions(QPainter& p, Rng& rng, int s) {
    if (s == 0) {
        Germ g;
        g.rx = 4;
        g.ry = 3;
        g.fill = QColor(35, 30, 30);
        g.line = QColor(15, 10, 10);
        g.hook = true;  // the loop of the emerging onion leaf
        g.shoot = 10;
        g.depth = 18;
        germination(p, rng, g);
        return;
    }
    const Tint t = agedTint(Tint{QColor(40, 110, 70), QColor(145, 200, 150)}, s);
    roots(p, P(kMidX, kGround + 4), 30, 9, rng, 0.9);
    // Bulb radius by stage; the bulb swells from stage 4.
    static const double bulbR[10] = {0, 4, 6, 8, 18, 19, 19, 20, 20, 21};
    const QColor bf = s >= 8 ? QColor(215, 165, 90) : QColor(238, 225, 190);
    const QColor bl = s >= 8 ? QColor(150, 100, 40) : QColor(160, 140, 100);
    const int n = s == 1 ? 2 : s == 2 ? 4 : 6;
    const double l = s == 1 ? 55 : s == 2 ? 85 : s == 3 ? 120 : 140;
    LeafSpec lf;
    lf.shape = Shape::Needle;
    lf.tint = t;
    lf.midrib = false;
    // Leaves start 1.2 bulb radii above the ground, inside the bulb's neck; the bulb is drawn last
    // and covers their bases.
    const P base(kMidX, kGround - bulbR[s] * 1.2);
    for (int i = 0; i < n; ++i) {
        const double spread = (i - (n - 1) / 2.0);
        // (i * 3) % 4 cycles 0, 3, 2, 1, so leaf lengths vary between 80 and 100 percent of l;
        // outer leaves droop more.
        lf.len = l * (0.8 + 0.2 * ((i * 3) % 4) / 3.0);
        lf.width = 2.6;
        double a = -90 + spread * 9;
        lf.bend = 0.08 + 0.05 * std::abs(spread);
        // Stage 9: the tops lie almost flat, with left-hand leaves near -172 degrees and
        // right-hand leaves near -8, and their length is capped at 80 px. Stage 8: the fan opens
        // to 22 degrees between leaves, which are shortened to 60 percent and droop.
        if (s == 9) {
            // fallen, dry tops
            a = spread < 0 ? -172 + spread * 2 : -8 + spread * 2;
            lf.bend = 0.05;
            lf.len = std::min(80.0, l * 0.55);
        } else if (s == 8) {
            a = -90 + spread * 22;
            lf.bend = 0.5;
            lf.len = l * 0.6;
        }
        leaf(p, base, a, lf);
    }
    if (s >= 5) {
        // the hollow flower scape, swollen below the middle
        const QColor stemCol = s >= 8 ? QColor(160, 140, 80) : QColor(70, 140, 90);
        const double h = s == 5 ? 170 : 215;
        const auto st = leanStalk(base, h, 2);
        stalk(p, st, 3.2, stemCol);
        const P top = st.back();
        if (s == 5) {
            // papery spathe around the bud
            LeafSpec sp;
            sp.len = 22;
            sp.width = 7;
            sp.shape = Shape::Lance;
            sp.tint = Tint{QColor(130, 150, 110), QColor(225, 235, 205)};
            leaf(p, top + P(0, 4), -90, sp);
        } else {
            const QColor fl = s == 6   ? QColor(245, 240, 250)
                              : s == 7 ? QColor(175, 200, 150)
                              : s == 8 ? QColor(170, 150, 110)
                                       : QColor(120, 100, 80);
            // Draws a spherical umbel of radius 18 centred just above the top of the scape. Each
            // random point takes an angle and a radius proportional to the square root of a
            // uniform draw, which spreads the points evenly by area; the lower bounds of 0.1 and
            // 0.3 keep them off the centre. The 60 stalks and 70 florets use two draws each, and
            // from stage 8 every third floret shows a black seed.
            const double r = 18;
            const P c = top + P(0, -r + 2);
            for (int i = 0; i < 60; ++i) {
                const double a = rng.range(0, 2 * kPi);
                const double rr = r * std::sqrt(rng.range(0.1, 1.0));
                const P q(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
                p.setPen(pen(stemCol, 0.4));
                p.drawLine(top + P(0, -r * 0.2), q);
            }
            for (int i = 0; i < 70; ++i) {
                const double a = rng.range(0, 2 * kPi);
                const double rr = r * std::sqrt(rng.range(0.3, 1.0));
                const P q(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
                p.setPen(pen(s == 6 ? QColor(170, 150, 190) : fl.darker(140), 0.5));
                p.setBrush(fl);
                p.drawEllipse(q, 2.0, 2.0);
                if (s >= 8 && i % 3 == 0) {
                    p.setPen(Qt::NoPen);
                    p.setBrush(QColor(20, 20, 20));
                    p.drawEllipse(q, 0.9, 0.9);
                }
            }
        }
    }
    bulb(p, bulbR[s], bf, bl);
}

// ------------------------------------------ tomatoes and fruiting vegetables
void tomatoes(QPainter& p, Rng& rng, int s) {
    if (s == 0) {
        Germ g;
        g.rx = 5;
        g.ry = 3;
        g.fill = QColor(225, 210, 160);
        g.line = QColor(150, 130, 80);
        g.hook = true;
        g.shoot = 10;
        g.depth = 18;
        germination(p, rng, g);
        return;
    }
    const Tint t = agedTint(Tint{QColor(35, 105, 40), QColor(115, 180, 90)}, s);
    roots(p, P(kMidX, kGround + 2), 40, 8, rng);
    static const double heights[10] = {0, 28, 60, 120, 160, 185, 200, 210, 210, 195};
    const double h = heights[s];
    // From stage 3 a stake stands 8 px right of the stem, from 15 px underground to 12 px above
    // the stem top.
    if (s >= 3) {
        // the support stake and its ties
        p.setPen(pen(QColor(150, 110, 60), 3.0));
        p.drawLine(P(kMidX + 8, kGround + 15), P(kMidX + 8, kGround - h - 12));
    }
    if (s == 1) cotyledons(p, P(kMidX, kGround), 10, 10, 2.5, t);
    const auto st = leanStalk(P(kMidX, kGround), h, 0, s == 9 ? 0.05 : 0);
    // The stem takes the aged line colour only at stage 9.
    stalk(p, st, 2.6, s >= 9 ? t.line : col::stem);
    LeafSpec lt;
    lt.shape = Shape::Lance;
    lt.tint = t;
    lt.len = s == 1 ? 8 : 13;
    lt.width = lt.len * 0.42;
    lt.serrate = true;
    // Stage 1 has two leaves, at 80 and 100 percent of the stem. Other stages get h / 24 leaves,
    // at least 3, from 12 to 97 percent of the stem; stage 6 (200 px) gets 8.
    const int nl = s == 1 ? 2 : std::max(3, int(h / 24));
    for (int i = 0; i < nl; ++i) {
        const double f = (s == 1 ? 0.8 : 0.12) + (s == 1 ? 0.2 : 0.85) * i / std::max(1, nl - 1);
        const P at = along(st, f);
        const double side = (i % 2 == 0) ? -1 : 1;
        const double droop = s == 9 ? 1.2 : (s == 8 ? 0.35 : 0.25);
        pinnateLeaf(p, at, -90 + side * 62, s == 1 ? 14 : 44, s == 1 ? 1 : 3, lt, true, droop);
        // side shoot in the axil (stage 2 on)
        if (s == 2 && i < 2) pinnateLeaf(p, at + P(0, -2), -90 + side * 25, 22, 2, lt, true, 0.1);
        // trusses on the opposite side of every second node
        if (s >= 5 && f > 0.3 && f < 0.9 && i % 2 == 1) {
            // A truss starts 2 px toward the side opposite the leaf and runs 14 px outward and up.
            // It carries three items spaced downward: buds at stage 5, yellow flowers at stage 6,
            // green fruit at stage 7 and larger red fruit from stage 8.
            const P tb = at + P(-side * 2, -4);
            const P te = tb + dirOf(-90 - side * 55) * 14;
            stalk(p, {tb, te}, 1.2, t.line);
            for (int k = 0; k < 3; ++k) {
                const P c = te + P(-side * (k * 7 - 2), 5 + k * 5);
                p.setPen(pen(t.line, 0.8));
                p.drawLine(te, c);
                if (s == 5)
                    bud(p, c, 2.4, 90, QColor(200, 215, 120), col::leafLine);
                else if (s == 6)
                    flower(p, c, 7, 5, QColor(250, 220, 40), QColor(220, 180, 20), k * 20,
                           QColor(190, 160, 0));
                else {
                    // Each fruit hangs below its stalk end by 0.6 of its radius.
                    const double r = s == 7 ? 6.5 : 8.5;
                    const QColor fc = s == 7 ? QColor(140, 195, 90) : QColor(225, 45, 35);
                    fruit(p, c + P(0, r * 0.6), r, fc, s == 7 ? col::leafLine : col::redLine);
                }
            }
        }
    }
}

// ------------------------------------------------------------- sunflower
void sunflower(QPainter& p, Rng& rng, int s) {
    if (s == 0) {
        Germ g;
        g.rx = 8;
        g.ry = 4;
        g.angle = -70;
        g.fill = QColor(70, 70, 75);
        g.line = QColor(30, 30, 30);
        g.hook = true;
        g.shoot = 12;
        g.depth = 28;
        germination(p, rng, g);
        // The light stroke over the seed is drawn after germination has restored the painter, so
        // it uses unscaled coordinates.
        p.setPen(pen(QColor(220, 220, 220), 0.8));
        p.drawLine(P(kMidX - 1, kGround + 22), P(kMidX + 1, kGround + 34));
        return;
    }
    const Tint t = agedTint(greenTint(), s);
    roots(p, P(kMidX, kGround + 2), 45, 8, rng);
    stalk(p, {P(kMidX, kGround), P(kMidX, kGround + 35), P(kMidX + 1, kGround + 60)}, 2.5,
          col::root);
    static const double heights[10] = {0, 25, 50, 130, 190, 215, 220, 220, 220, 215};
    const double h = heights[s];
    const double droop = s == 9 ? 0.12 : 0.0;
    const auto st = leanStalk(P(kMidX, kGround), h, 0, droop);
    stalk(p, st, s >= 3 ? 4.0 : 2.2, s >= 8 ? t.line : col::stem);
    // At stages 1 and 2 the cotyledons rise from the ground to half the stalk height.
    if (s <= 2) cotyledons(p, P(kMidX, kGround), h * 0.5, 10, 4, t);
    LeafSpec lf;
    lf.shape = Shape::Heart;
    lf.tint = t;
    lf.serrate = true;
    lf.veins = 3;
    const int nl = s == 1 ? 2 : s == 2 ? 4 : 8;
    for (int i = 0; i < nl; ++i) {
        // At stages 1 and 2, integer division pairs the leaves: i = 0 and 1 sit at 85 percent of
        // the stalk, and i = 2 and 3 at the top. Later stages place them from 10 to 85 percent and
        // shrink them upward by 1.05 - 0.4 f. Each leaf is a petiole at 55 degrees off vertical
        // with a heart-shaped blade at 70 degrees.
        const double f = s <= 2 ? 0.85 + 0.15 * (i / 2) / 1.0 : 0.1 + 0.75 * i / (nl - 1);
        const P at = along(st, std::min(1.0, f));
        const double side = (i % 2 == 0) ? -1 : 1;
        const double size = s <= 2 ? (s == 1 ? 0.4 : 0.6) : (1.05 - 0.4 * f);
        const double dr = s == 9 ? 1.4 : s == 8 ? 0.8 : 0.25;
        const double petiole = 14 * size;
        const P e = at + dirOf(-90 + side * 55) * petiole;
        stalk(p, {at, e}, 1.3, t.line);
        lf.len = 45 * size;
        lf.width = 17 * size;
        lf.bend = dr;
        leaf(p, e, -90 + side * 70, lf);
    }
    const P top = st.back();
    // Stage 5: ten lance-shaped bracts, 36 degrees apart, surround a green bud disc.
    if (s == 5) {
        // star-shaped bud
        for (int i = 0; i < 10; ++i) {
            LeafSpec br;
            br.len = 11;
            br.width = 3;
            br.shape = Shape::Lance;
            br.tint = t;
            leaf(p, top + P(0, -6), -90 + i * 36, br);
        }
        p.setPen(pen(t.line, 1.0));
        p.setBrush(QColor(120, 170, 90));
        p.drawEllipse(top + P(0, -6), 7, 7);
        return;
    }
    // Stages 6 and 7: the head sits up and to the right on a curved neck, with 22 ray florets
    // around a disc of radius 21; at stage 7 only every second ray is drawn, shorter and drooping.
    // The 40 seed dots have a radius proportional to the square root of (i + 0.5) / 40, which
    // spreads them evenly by area, and each is turned by a fixed angle step from the one before.
    if (s == 6 || s == 7) {
        const P c = top + P(6, -28);
        stalk(p, {top, top + P(2, -14), c + P(-6, 20)}, 3.5, col::stem);
        const int rays = 22;
        for (int i = 0; i < rays; ++i) {
            const double a = 360.0 * i / rays;
            const bool wilt = s == 7;
            LeafSpec ray;
            ray.len = wilt ? 14 : 20;
            ray.width = 3.6;
            ray.shape = Shape::Oval;
            ray.midrib = false;
            ray.bend = wilt ? 0.6 : 0.0;
            ray.tint = wilt ? Tint{QColor(170, 120, 20), QColor(215, 170, 60)}
                            : Tint{QColor(220, 150, 0), QColor(255, 205, 20)};
            if (!wilt || i % 2 == 0) leaf(p, c + dirOf(a) * 19, a, ray);
        }
        p.setPen(pen(QColor(70, 40, 20), 1.0));
        p.setBrush(s == 6 ? QColor(120, 70, 30) : QColor(95, 75, 50));
        p.drawEllipse(c, 21, 21);
        p.setPen(pen(QColor(170, 120, 60), 0.6));
        for (int i = 0; i < 40; ++i) {
            const double a = i * 2.39996;
            const double r = 19.5 * std::sqrt((i + 0.5) / 40.0);
            p.drawPoint(c + P(r * std::cos(a), r * std::sin(a)));
        }
        return;
    }
    // From stage 8 the head hangs down to the right on a bent neck. It is a plain ellipse with ten
    // bract ticks, greenish at stage 8 and brown at stage 9.
    if (s >= 8) {
        // heavy head hanging down, its back to the viewer
        const P neck = top + P(10, -10);
        stalk(p, {top, top + P(6, -12), neck + P(10, -2), neck + P(18, 8)}, 3.5, t.line);
        const P c = neck + P(18, 26);
        p.setPen(pen(s == 8 ? QColor(130, 120, 40) : QColor(90, 60, 30), 1.1));
        p.setBrush(s == 8 ? QColor(190, 180, 90) : QColor(140, 100, 60));
        p.drawEllipse(c, 17, 22);
        p.setPen(pen(s == 8 ? QColor(130, 120, 40) : QColor(90, 60, 30), 0.7));
        for (int i = 0; i < 10; ++i) {
            const double a = 360.0 * i / 10;
            const P q = c + dirOf(a) * 17;
            p.drawLine(q, q + dirOf(a) * 5);
        }
    }
}

// ----------------------------------------------------- grass and alfalfa
namespace {
// Five nodes sit at sixths of the axis, each with a branch to either side at 40 degrees ending in
// a small spikelet. Branches shorten toward the tip, from 0.28 len at the first node to 0.08 len
// at the fifth. Anthers hang 3 px straight down.
void panicle(QPainter& p, P top, double ang, double len, const Tint& t, bool anthers) {
    const P d = dirOf(ang);
    p.setPen(pen(t.line, 0.8));
    p.drawLine(top, top + d * len);
    for (int i = 1; i <= 5; ++i) {
        const P a = top + d * (len * i / 6.0);
        for (int side = -1; side <= 1; side += 2) {
            const P e = a + dirOf(ang + side * 40) * (len * 0.3 * (1.1 - i / 6.0));
            p.setPen(pen(t.line, 0.6));
            p.drawLine(a, e);
            seedShape(p, e, 2.4, 1.2, ang + side * 40, t.fill, t.line);
            if (anthers) {
                p.setPen(pen(QColor(200, 170, 40), 0.5));
                p.drawLine(e, e + P(0, 3));
            }
        }
    }
}
}  // namespace

void grassAlfalfa(QPainter& p, Rng& rng, int s) {
    if (s == 0) {
        // Stage 0 draws four germinating seeds at x = 30, 75, 120 and 165, each at scale 1.2 with
        // its own angle, shoot height and depth.
        for (int k = 0; k < 4; ++k) {
            Germ g;
            g.rx = 4;
            g.ry = 2;
            g.angle = -60 + k * 30;
            g.fill = QColor(200, 180, 110);
            g.shoot = 6 + k % 2 * 3;
            g.depth = 14 + (k % 3) * 3;
            germination(p, rng, g, 30 + k * 45, 1.2);
        }
        return;
    }
    const Tint t = tintAt(foliageAge(s));
    static const double heights[10] = {0, 45, 60, 85, 105, 110, 115, 115, 110, 95};
    const double h = heights[s];
    // There are 8 tufts at stage 1 and 14 later, spread evenly between 20 px margins with up to 3
    // px of random shift.
    const int tufts = s == 1 ? 8 : 14;
    LeafSpec lf;
    lf.shape = Shape::Grass;
    lf.tint = t;
    lf.midrib = false;
    for (int k = 0; k < tufts; ++k) {
        const double x = 20 + (kWidth - 40) * (k + 0.5) / tufts + rng.range(-3, 3);
        const int blades = s == 1 ? 3 : 5;
        for (int i = 0; i < blades; ++i) {
            // For each blade the RNG gives a length, a bend and an angle jitter. At stage 9 the
            // bend is fixed instead, so that stage uses one draw fewer per blade and its random
            // sequence differs from the other stages.
            lf.len = h * rng.range(0.55, 1.0) * (s >= 5 ? 0.7 : 1.0);
            lf.width = s == 1 ? 1.5 : 2.0;
            lf.bend = s == 9 ? 0.9 : rng.range(0.1, 0.4);
            double a = -90 + (i - (blades - 1) / 2.0) * 14 + rng.range(-6, 6);
            // blades at the sides lean inwards, so the sward stays inside
            if (x < 60) a = std::max(a, -100.0 + (60 - x) * 0.3);
            if (x > kWidth - 60) a = std::min(a, -80.0 - (x - kWidth + 60) * 0.3);
            leaf(p, P(x, kGround), a, lf);
        }
        // From stage 5 every second tuft flowers. Tufts 0, 4, 8 and 12 get a panicle and the
        // others an ear. Near the edges the lean points inward, and at stage 9 every flowering
        // stalk leans toward the middle. From stage 8 the heads tilt 20 degrees toward the side of
        // the lean.
        if (s >= 5 && k % 2 == 0) {
            // flowering stalk with a panicle or a spike
            double lean = rng.range(-8, 8);
            if (x < 60) lean = std::abs(lean);
            if (x > kWidth - 60) lean = -std::abs(lean);
            if (s == 9) lean = x < kMidX ? std::abs(lean) : -std::abs(lean);  // lodging inwards
            const double hh = h * rng.range(1.2, 1.6);
            const auto st = leanStalk(P(x, kGround), hh, lean, s == 9 ? 0.2 : 0.0);
            stalk(p, st, 1.0, t.line);
            const double ang = angleAlong(st, 0.99) + (s >= 8 ? (lean >= 0 ? 20 : -20) : 0);
            if (k % 4 == 0) {
                const P tip = st.back();
                panicle(p, tip - dirOf(ang) * 0.0, ang, s == 5 ? 16 : 26, t, s == 6);
            } else {
                ear(p, st.back(), ang, s == 5 ? 14 : 20, 3.6, t, false, s == 6);
            }
        }
    }
    // Three alfalfa stalks stand at x = 35, 97 and 159, leaning -6, 0 and 6 degrees, each with
    // four trifoliate leaves at 25, 47, 69 and 91 percent. Stages 5 to 7 add seven small flowers
    // stacked up the tip, which are purple only at stage 6.
    if (s >= 3) {
        // alfalfa between the grass: trifoliate leaves, purple racemes
        const Tint at = agedTint(Tint{QColor(40, 110, 50), QColor(120, 185, 100)}, s);
        LeafSpec lt;
        lt.shape = Shape::Oval;
        lt.tint = at;
        lt.len = 7;
        lt.width = 3;
        for (int k = 0; k < 3; ++k) {
            const double x = 35 + k * 62;
            const auto st = leanStalk(P(x, kGround), h * 0.95, (k - 1) * 6);
            stalk(p, st, 1.2, at.line);
            for (int i = 0; i < 4; ++i) {
                const double side = (i % 2 == 0) ? -1 : 1;
                trifoliate(p, along(st, 0.25 + 0.22 * i), -90 + side * 50, 8, lt);
            }
            if (s >= 5 && s <= 7) {
                const QColor fc = s == 5   ? QColor(170, 200, 130)
                                  : s == 6 ? QColor(150, 90, 200)
                                           : QColor(140, 170, 100);
                for (int i = 0; i < 7; ++i) {
                    const P c = st.back() + P((i % 2 ? 2.5 : -2.5), -i * 2.5);
                    seedShape(p, c, 2.5, 1.8, i % 2 ? -20 : 20, fc, fc.darker(150));
                }
            }
        }
    }
}

// ----------------------------------------------------------- strawberries
namespace {
// Draws a heart-like body from the calyx point at the top down to a tip h below it. Seven seed
// dots are spread across it by the (i * 5) % 7 pattern, and five sepals fan upward from -180 to 0
// degrees.
void strawberryFruit(QPainter& p, P top, double size, bool ripe) {
    QPainterPath b;
    const double w = 7 * size, h = 13 * size;
    b.moveTo(top);
    b.cubicTo(top + P(-w * 1.4, 0), top + P(-w * 0.8, h * 0.8), top + P(0, h));
    b.cubicTo(top + P(w * 0.8, h * 0.8), top + P(w * 1.4, 0), top);
    p.setPen(pen(ripe ? col::redLine : QColor(120, 160, 80), 1.0));
    p.setBrush(ripe ? QColor(225, 35, 45) : QColor(215, 235, 175));
    p.drawPath(b);
    p.setPen(pen(ripe ? QColor(250, 220, 80) : QColor(150, 180, 100), 1.2));
    for (int i = 0; i < 7; ++i)
        p.drawPoint(top + P(((i * 5) % 7 - 3) * w * 0.25, h * (0.25 + 0.1 * i)));
    // calyx
    for (int i = 0; i < 5; ++i) {
        LeafSpec c;
        c.len = 5 * size;
        c.width = 1.5 * size;
        c.shape = Shape::Lance;
        c.midrib = false;
        leaf(p, top, -180 + i * 45, c);
    }
}
}  // namespace

void strawberries(QPainter& p, Rng& rng, int s) {
    const Tint base = Tint{QColor(35, 100, 40), QColor(110, 175, 90)};
    // At stage 9 the leaves turn reddish rather than yellow.
    const Tint t = s == 9 ? Tint{QColor(130, 50, 30), QColor(190, 100, 70)} : base;
    roots(p, P(kMidX, kGround + 4), 40, 9, rng);
    // crown
    p.setPen(pen(col::wood, 1.2));
    p.setBrush(col::woodFill);
    p.drawEllipse(P(kMidX, kGround - 1), 7, 5);
    // Stage 0 shows old brown leaf bases and three buds pushing out of the crown.
    if (s == 0) {
        // old leaf bases and new buds pushing out of the crown
        for (int i = 0; i < 4; ++i) {
            p.setPen(pen(col::brownLine, 1.2));
            p.drawLine(P(kMidX + (i - 1.5) * 5, kGround - 2),
                       P(kMidX + (i - 1.5) * 18, kGround - 12));
        }
        for (int i = 0; i < 3; ++i)
            bud(p, P(kMidX + (i - 1) * 7, kGround - 14 + std::abs(i - 1) * 3), 6,
                -90 + (i - 1) * 25, QColor(150, 200, 110), col::leafLine);
        return;
    }
    LeafSpec lt;
    lt.shape = Shape::Oval;
    lt.tint = t;
    lt.serrate = true;
    lt.veins = 3;
    // There are 3, 5 or 7 trifoliate leaves fanned over 140 degrees. Every other petiole is 30
    // percent shorter, and the outermost ones are up to 25 percent shorter, so the leaf at -160
    // degrees gets 0.75. The leaflets are drawn with the Round shape.
    const int n = s == 1 ? 3 : s == 2 ? 5 : 7;
    const double petiole = s == 1 ? 30 : 55;
    lt.len = s == 1 ? 13 : 18;
    lt.width = lt.len * 0.5;
    lt.shape = Shape::Round;
    for (int i = 0; i < n; ++i) {
        const double a = n == 1 ? -90 : -90 + (i - (n - 1) / 2.0) * (140.0 / (n - 1));
        const double len =
            petiole * ((i % 2 == 0) ? 1.0 : 0.7) * (1.0 - 0.25 * std::abs(a + 90) / 70.0);
        trifoliate(p, P(kMidX, kGround - 4), a, len, lt, 0.0);
    }
    if (s == 2 || s == 3 || s == 4) {
        // runner with a rooting daughter plant
        for (int side = -1; side <= (s >= 3 ? 1 : -1); side += 2) {
            // Runners: one to the left at stage 2, and one on each side at stages 3 and 4. Each
            // ends 70 px out in a daughter plant with roots and two small trifoliate leaves.
            const P d(kMidX + side * 70, kGround - 2);
            QPainterPath r;
            r.moveTo(P(kMidX + side * 5, kGround - 4));
            r.quadTo(P(kMidX + side * 35, kGround - 22), d);
            p.setPen(pen(QColor(170, 60, 50), 1.2));
            p.setBrush(Qt::NoBrush);
            p.drawPath(r);
            roots(p, d + P(0, 2), 14, 4, rng);
            LeafSpec sm = lt;
            sm.len = 7;
            sm.width = 3.5;
            sm.veins = 0;
            trifoliate(p, d, -100, 14, sm);
            trifoliate(p, d, -60, 12, sm);
        }
    }
    if (s >= 5 && s <= 8) {
        // flower trusses; the fruit weighs them down beside the plant
        const bool hanging = s >= 7;
        // Trusses at stages 5 to 8 stand upright above the plant until stage 6 and from stage 7
        // hang out beside it. Each carries three items: buds, white flowers, green fruit at stage
        // 7 and larger ripe fruit at stage 8.
        for (int k = 0; k < 2; ++k) {
            const double side = k == 0 ? -1 : 1;
            const P b(kMidX + side * 3, kGround - 4);
            const P top = hanging ? b + P(side * 58, -26) : b + P(side * 30, -58);
            QPainterPath st;
            st.moveTo(b);
            st.quadTo(hanging ? b + P(side * 25, -42) : b + P(side * 8, -48), top);
            p.setPen(pen(t.line, 1.3));
            p.setBrush(Qt::NoBrush);
            p.drawPath(st);
            for (int i = 0; i < 3; ++i) {
                const P c = hanging ? top + P(side * (i * 10 - 8), 6 + (i % 2) * 6)
                                    : top + P((i - 1) * 11, -4 + (i % 2) * 8);
                p.setPen(pen(t.line, 0.9));
                p.drawLine(top, c);
                if (s == 5)
                    bud(p, c, 3, 90, QColor(170, 210, 140), col::leafLine);
                else if (s == 6)
                    flower(p, c, 9, 5, Qt::white, QColor(240, 200, 40), i * 30);
                else
                    strawberryFruit(p, c, s == 7 ? 0.95 : 1.3, s == 8);
            }
        }
    }
}

// ---------------------------------------------------------------- tobacco
void tobacco(QPainter& p, Rng& rng, int s) {
    if (s == 0) {
        Germ g;
        g.rx = 3;
        g.ry = 2.2;
        g.fill = QColor(120, 80, 50);
        g.line = QColor(70, 40, 20);
        g.hook = true;
        g.shoot = 8;
        g.depth = 14;
        germination(p, rng, g);
        return;
    }
    const Tint t = agedTint(greenTint(), s);
    roots(p, P(kMidX, kGround + 2), 45, 9, rng);
    static const double heights[10] = {0, 5, 12, 90, 160, 210, 225, 230, 225, 210};
    const double h = heights[s];
    const auto st = leanStalk(P(kMidX, kGround), h, 0, s == 9 ? 0.08 : 0);
    stalk(p, st, s >= 3 ? 3.5 : 2.0, s >= 8 ? t.line : col::stem);
    LeafSpec lf;
    lf.shape = Shape::Lance;
    lf.tint = t;
    lf.veins = 5;
    lf.wavy = true;
    // There are 4, 6 or 9 leaves. At stages 1 and 2 they all start at 60 percent of the short
    // stalk and spread further apart as i grows. Later they run from 5 to 85 percent of the stalk
    // and shrink upward by 1 - 0.45 f.
    const int nl = s == 1 ? 4 : s == 2 ? 6 : 9;
    for (int i = 0; i < nl; ++i) {
        const double f = s <= 2 ? 0.6 : 0.05 + 0.8 * i / (nl - 1);
        const P at = along(st, f);
        const double side = (i % 2 == 0) ? -1 : 1;
        const double size = s == 1 ? 0.35 : s == 2 ? 0.55 : (1.0 - 0.45 * f);
        lf.len = 80 * size;
        lf.width = 20 * size;
        lf.bend = s == 9 ? 0.9 : s == 8 ? 0.6 : 0.35;
        leaf(p, at, -90 + side * (s <= 2 ? 60 + i * 8 : 62), lf);
    }
    // From stage 5, seven pedicels fan out 22 degrees apart from -156 to -24 degrees. They end in
    // buds, in pink trumpet flowers at stage 6, and from stage 7 in capsules that turn brown at
    // stage 8.
    if (s < 5) return;
    // inflorescence at the top
    const P top = st.back();
    for (int i = 0; i < 7; ++i) {
        const double a = -90 + (i - 3) * 22;
        const P c = top + dirOf(a) * (s == 5 ? 8 : 16);
        p.setPen(pen(s >= 8 ? t.line : col::stem, 0.9));
        p.drawLine(top, c);
        if (s == 5) {
            bud(p, c, 3, a, QColor(180, 210, 140), col::leafLine);
        } else if (s == 6) {
            // trumpet: a tube and a pink star of a corolla
            const P e = c + dirOf(a) * 10;
            p.setPen(pen(QColor(210, 170, 170), 2.4));
            p.drawLine(c, e);
            flower(p, e + dirOf(a) * 3, 6, 5, QColor(245, 150, 185), QColor(250, 215, 225), a,
                   QColor(200, 90, 130));
        } else {
            const QColor cf = s == 7 ? QColor(150, 195, 110) : QColor(150, 110, 60);
            seedShape(p, c + dirOf(a) * 4, 4.5, 3, a, cf, cf.darker(150));
        }
    }
}

// ----------------------------------------------------------------- cotton
void cotton(QPainter& p, Rng& rng, int s) {
    if (s == 0) {
        Germ g;
        g.rx = 6;
        g.ry = 4;
        g.fill = QColor(245, 245, 240);
        g.line = QColor(150, 140, 120);
        g.hook = true;
        g.shoot = 10;
        g.depth = 22;
        germination(p, rng, g);
        return;
    }
    // Leaves are green through stage 7, reddish at stage 8 and dry brown at stage 9; the stem
    // turns reddish from stage 7.
    const Tint t = s == 9   ? tintAt(1.9)
                   : s == 8 ? Tint{QColor(150, 60, 40), QColor(200, 120, 90)}
                            : greenTint();
    roots(p, P(kMidX, kGround + 2), 40, 6, rng);
    stalk(p, {P(kMidX, kGround), P(kMidX, kGround + 35), P(kMidX + 1, kGround + 60)}, 2.0,
          col::root);
    static const double heights[10] = {0, 28, 60, 110, 140, 155, 165, 170, 170, 165};
    const double h = heights[s];
    const QColor stemCol = s >= 7 ? QColor(140, 80, 60) : col::stem;
    const auto st = leanStalk(P(kMidX, kGround), h, 0);
    stalk(p, st, 3.0, stemCol);
    if (s == 1) cotyledons(p, P(kMidX, kGround), 14, 9, 6, t);
    // There are no branches at stage 1, two at stage 2 and five later, from 25 to 85 percent of
    // the stem, shorter higher up.
    const int nb = s == 1 ? 0 : s == 2 ? 2 : 5;
    // organ draws the fruiting part for the current stage at a given point and angle, reading s
    // and p from the enclosing call. Stage 5 gives a bud between serrated bracts and stage 6 a
    // flower. Stage 7 gives a green boll with a seam, and from stage 8 an open boll of four burr
    // segments pointing back with four white lint balls.
    auto organ = [&](P at, double ang) {
        if (s == 5) {
            // square: bud inside three fringed bracts
            bud(p, at, 4, ang, QColor(150, 200, 110), col::leafLine);
            LeafSpec br;
            br.len = 9;
            br.width = 4;
            br.shape = Shape::Heart;
            br.serrate = true;
            br.tint = greenTint();
            leaf(p, at - dirOf(ang) * 3, ang - 25, br);
            leaf(p, at - dirOf(ang) * 3, ang + 25, br);
        } else if (s == 6) {
            flower(p, at, 11, 5, QColor(250, 245, 200), QColor(230, 120, 150), ang,
                   QColor(190, 180, 120));
        } else if (s == 7) {
            seedShape(p, at, 9, 7, ang, QColor(190, 215, 100), QColor(80, 110, 30));
            p.setPen(pen(QColor(80, 110, 30), 0.7));
            p.drawLine(at - dirOf(ang) * 6, at + dirOf(ang) * 6);
        } else if (s >= 8) {
            // open boll: brown burr with white lint
            for (int k = 0; k < 4; ++k) {
                LeafSpec bu;
                bu.len = 7;
                bu.width = 2.5;
                bu.shape = Shape::Lance;
                bu.tint = Tint{QColor(100, 60, 30), QColor(150, 100, 60)};
                leaf(p, at, ang + 180 + (k - 1.5) * 45, bu);
            }
            p.setPen(pen(QColor(190, 190, 190), 0.8));
            p.setBrush(Qt::white);
            for (int k = 0; k < 4; ++k)
                p.drawEllipse(at + dirOf(k * 90 + 45) * 5.5 + dirOf(ang) * 2, 6.5, 6.5);
        }
    };
    LeafSpec lf;
    lf.tint = t;
    for (int i = 0; i < nb; ++i) {
        const double f = 0.25 + 0.6 * i / std::max(1, nb - 1);
        const P at = along(st, f);
        const double side = (i % 2 == 0) ? -1 : 1;
        const double bl = (s == 2 ? 22 : 48) * (1.1 - f * 0.7);
        std::vector<P> br{at, at + P(side * bl * 0.6, -bl * 0.3), at + P(side * bl, -bl * 0.55)};
        stalk(p, br, 1.8, stemCol);
        // Each branch has two palmate leaves through stage 8, one at its end and one midway; at
        // stage 8 the midway leaf turns 40 degrees further down. Fruiting organs hang just below
        // the branch near its end, pointing down and outward.
        if (s <= 8) palmateLeaf(p, br.back(), -90 + side * 40, 14, 3, 0.4, t, false);
        if (s <= 8)
            palmateLeaf(p, along(br, 0.45), -90 + side * 70 + (s == 8 ? 40 * side : 0), 13, 3, 0.4,
                        t, false);
        if (s >= 5) organ(along(br, 0.8) + P(0, 6), 90 - side * 30);
    }
    // Stages 2 to 8 add three leaves on the upper main stem, and stages 1 and 2 a single top leaf.
    // From stage 5 the main stem ends in an organ pointing up.
    if (s >= 2 && s <= 8) {
        for (int i = 0; i < 3; ++i)
            palmateLeaf(p, along(st, 0.55 + 0.15 * i), -90 + (i % 2 ? 45 : -45), 11, 3, 0.45, t,
                        false);
    }
    if (s == 1 || s == 2) palmateLeaf(p, st.back(), -90, s == 1 ? 7 : 10, 3, 0.4, t, false);
    if (s >= 5) organ(st.back() + P(0, -5), -90);
}

// --------------------------------------------------------------- soybeans
void soybeans(QPainter& p, Rng& rng, int s) {
    if (s == 0) {
        Germ g;
        g.rx = 7;
        g.ry = 5.5;
        g.fill = QColor(235, 215, 150);
        g.line = QColor(160, 130, 70);
        g.hook = true;
        g.shoot = 12;
        g.depth = 26;
        germination(p, rng, g);
        return;
    }
    const Tint t = agedTint(greenTint(), s);
    roots(p, P(kMidX, kGround + 2), 40, 7, rng);
    p.setPen(pen(col::root, 0.8));
    p.setBrush(QColor(230, 200, 170));
    p.drawEllipse(P(kMidX - 8, kGround + 12), 2, 2);
    p.drawEllipse(P(kMidX + 6, kGround + 18), 2, 2);
    p.drawEllipse(P(kMidX - 3, kGround + 24), 2, 2);
    static const double heights[10] = {0, 30, 55, 85, 105, 115, 120, 125, 120, 110};
    const double h = heights[s];
    const QColor stemCol = s >= 8 ? t.line : col::stem;
    const auto st = leanStalk(P(kMidX, kGround), h, 0);
    stalk(p, st, 2.4, stemCol);
    LeafSpec lt;
    lt.shape = Shape::Oval;
    lt.tint = t;
    lt.len = 19;
    lt.width = 8;
    lt.veins = 2;
    // Stage 1 ends after yellowish cotyledons and a pair of simple leaves at the stem top.
    if (s == 1) {
        cotyledons(p, P(kMidX, kGround), 12, 7, 4,
                   Tint{QColor(120, 130, 50), QColor(200, 200, 110)});
        LeafSpec u = lt;
        u.len = 14;
        u.width = 7;
        leaf(p, st.back(), -140, u);
        leaf(p, st.back(), -40, u);
        return;
    }
    // There are three nodes at stage 2 and six later, from 20 to 100 percent of the stem.
    // Trifoliate leaves are drawn through stage 8, and the topmost one (f above 0.9) stands closer
    // to vertical. lt.bend is set at each node, so it also applies to the branch leaves.
    const int nodes = s == 2 ? 3 : 6;
    for (int i = 0; i < nodes; ++i) {
        const double f = 0.2 + 0.8 * i / (nodes - 1);
        const P at = along(st, f);
        const double side = (i % 2 == 0) ? -1 : 1;
        if (s <= 8) {
            lt.bend = s == 8 ? 0.5 : 0.1;
            trifoliate(p, at, -90 + side * (f > 0.9 ? 20 : 52), 26, lt, 0.2);
        }
        // The two lowest nodes each grow a side branch with its own trifoliate leaf.
        if (s >= 2 && i < 2) {
            // side branch from a lower node
            std::vector<P> br{at, at + P(side * 14, -18), at + P(side * 22, -40)};
            stalk(p, br, 1.6, stemCol);
            if (s <= 8) trifoliate(p, br.back(), -90 + side * 30, 14, lt, 0.1);
        }
        // From stage 5, nodes between 25 and 95 percent carry three organs in the axil, fanned
        // downward. These are buds at stage 5 and purple flowers at stage 6. From stage 7 they are
        // hairy three-seeded pods, which turn yellow-brown and then dark brown.
        if (s >= 5 && f > 0.25 && f < 0.95) {
            const P ax = at + P(-side * 3, 0);
            for (int k = 0; k < 3; ++k) {
                const double a = 90 - side * (20 + k * 25);
                if (s == 5)
                    bud(p, ax + dirOf(a) * 3, 2, a, QColor(170, 210, 130), col::leafLine);
                else if (s == 6)
                    seedShape(p, ax + dirOf(a - side * 60) * 6, 4.2, 2.8, a, QColor(190, 130, 220),
                              QColor(120, 70, 150));
                else {
                    const Tint pt = s == 7   ? Tint{col::leafLine, QColor(150, 200, 110)}
                                    : s == 8 ? Tint{QColor(140, 110, 50), QColor(200, 170, 100)}
                                             : Tint{QColor(100, 70, 40), QColor(150, 110, 70)};
                    pod(p, ax, a + side * 10 - 20 * side, 24, 4.2, pt, 3, true);
                }
            }
        }
    }
}

}  // namespace pics
