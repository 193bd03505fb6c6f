// Woody and climbing plants: vines, pome and stone fruit, citrus and
// olives, hops. The trees grow from one fixed skeleton each, so all stages
// of a family show the same tree.
#include "families.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace pics {

namespace {

constexpr double kPi = 3.14159265358979323846;

// One straight piece of wood from a to b. depth counts the branching levels still to come: the
// trunk is 5, scaffold limbs 4, each child one less, and twigs 0.
struct Segment {
    P a, b;
    double width;
    int depth;  // 0 = twig
};

struct Skeleton {
    std::vector<Segment> segs;
    std::vector<P> tips;  // twig ends
    // Positions paired with the heading of the segment they lie on, so that leaves can be set at
    // an angle to that heading.
    std::vector<std::pair<P, double>>
        twigPoints;  // points along thin branches with their direction
};

// Adds a segment; at depth 2 or less it also records points at 1/3.5, 2/3.5 and 3/3.5 of its
// length, none at the end. Depth 0 adds its end to tips and stops. Otherwise each child is 66 to
// 80 percent as long, 62 percent as wide and gets 95 percent of the spread. Random draws come in a
// fixed order, so one seed always yields one tree.
void grow(Skeleton& sk, Rng& rng, P from, double ang, double len, double width, int depth,
          double spread) {
    const P to = from + dirOf(ang) * len;
    sk.segs.push_back(Segment{from, to, width, depth});
    if (depth <= 2) {
        for (int i = 1; i <= 3; ++i)
            sk.twigPoints.emplace_back(from + (to - from) * (i / 3.5), ang);
    }
    if (depth == 0) {
        sk.tips.push_back(to);
        return;
    }
    const int kids = depth >= 3 ? 2 : (rng.uni() < 0.5 ? 2 : 3);
    for (int k = 0; k < kids; ++k) {
        // Two children sit at minus and plus spread from the parent's angle, and three at minus
        // spread, zero and plus spread; each then gets up to 8 degrees of jitter.
        const double off = kids == 2 ? (k == 0 ? -1 : 1) * spread : (k - 1) * spread;
        double na = ang + off + rng.range(-8, 8);
        // keep the crown rounded: pull branches towards the upward half
        na = clampd(na, -172, -8);
        grow(sk, rng, to, na, len * rng.range(0.66, 0.8), width * 0.62, depth - 1, spread * 0.95);
    }
}

// A trunk from the ground at kMidX up `trunk` units to a fork 1 to the right, then three limbs
// near -135, -90 and -45 degrees, the middle one 1.05 and the side ones 0.95 times firstLen.
Skeleton makeTree(std::uint64_t seed, double trunk, double firstLen, double spread) {
    Rng rng(seed);
    Skeleton sk;
    const P base(kMidX, kGround);
    const P fork(kMidX + 1, kGround - trunk);
    sk.segs.push_back(Segment{base, fork, 9.0, 5});
    // three scaffold limbs
    const double angles[3] = {-135, -90, -45};
    for (double a : angles)
        grow(sk, rng, fork, a + rng.range(-6, 6), firstLen * (a == -90 ? 1.05 : 0.95), 5.5, 4,
             spread);
    // squeeze the crown into the picture (keeping the trunk's foot)
    double maxDx = 1, minY = kGround;
    // Only segment ends are measured, since every start is the base or an earlier end. Each gets a
    // margin of 8, and maxDx starting at 1 keeps the division below from dividing by zero.
    for (const Segment& s : sk.segs) {
        maxDx = std::max(maxDx, std::abs(s.b.x() - kMidX) + 8);
        minY = std::min(minY, s.b.y() - 8);
    }
    const double sx = std::min(1.0, (kMidX - 8) / maxDx);
    const double sy = std::min(1.0, (kGround - 14) / (kGround - minY));
    auto fit = [&](P q) {
        return P(kMidX + (q.x() - kMidX) * sx, kGround + (q.y() - kGround) * sy);
    };
    for (Segment& s : sk.segs) {
        s.a = fit(s.a);
        s.b = fit(s.b);
    }
    for (P& t : sk.tips) t = fit(t);
    // Only positions are refitted; the stored headings stay as grown, so under uneven scaling leaf
    // angles follow the unscaled branch direction.
    for (auto& tp : sk.twigPoints) tp.first = fit(tp.first);
    return sk;
}

// Soft backdrop of foliage behind the branches.
void canopy(QPainter& p, const Skeleton& sk, const QColor& c, double r) {
    // A disc of radius r goes at every twig point and tip. A QPainterPath fills with the odd-even
    // rule by default, so overlapping discs would leave holes; simplified() merges them into one
    // outline.
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    QPainterPath blob;
    for (const auto& tp : sk.twigPoints) blob.addEllipse(tp.first, r, r);
    for (const P& t : sk.tips) blob.addEllipse(t, r, r);
    p.drawPath(blob.simplified());
}

void drawSkeleton(QPainter& p, const Skeleton& sk, const QColor& c) {
    for (const Segment& s : sk.segs) {
        // Pen width follows the segment width but never drops below 0.8; twigs come out at 5.5
        // times 0.62 to the fourth, about 0.81, just above that floor.
        p.setPen(pen(c, std::max(0.8, s.width)));
        p.drawLine(s.a, s.b);
    }
    // root flare
    p.setPen(pen(c, 2.0));
    p.drawLine(P(kMidX - 4, kGround - 6), P(kMidX - 10, kGround));
    p.drawLine(P(kMidX + 4, kGround - 6), P(kMidX + 10, kGround));
}

void smallLeaf(QPainter& p, P at, double ang, double len, const Tint& t) {
    LeafSpec s;
    s.len = len;
    s.width = len * 0.38;
    s.shape = Shape::Lance;
    s.tint = t;
    s.midrib = len > 6;
    leaf(p, at, ang, s);
}

void blossom(QPainter& p, P c, double r, const QColor& petal) {
    flower(p, c, r, 5, petal, QColor(240, 200, 60), c.x() * 7, QColor(200, 150, 170));
}

// Built once, on the first call, from a fixed seed and fixed sizes, so every stage, the blossoming
// tree and the winter tree share one tree.
const Skeleton& pomeSkeleton() {
    static const Skeleton sk = makeTree(1301, 88, 44, 21);
    return sk;
}
const Skeleton& citrusSkeleton() {
    static const Skeleton sk = makeTree(1402, 62, 40, 25);
    return sk;
}

// Fruit tree at a stage; `full` draws the extra-dense blossom of picture 205.
void fruitTree(QPainter& p, Rng& rng, int s, bool full) {
    const Skeleton& sk = pomeSkeleton();
    // Ten-entry tables indexed by stage, so s must be 0 to 9. A canopy radius of 0 means no
    // backdrop, which is the case at stages 0, 1, 5 and 6; stage 9's backdrop is autumn orange.
    static const double canopyR[10] = {0, 0, 6, 11, 12, 0, 0, 12, 12, 9};
    if (!full && canopyR[s] > 0)
        canopy(p, sk, s == 9 ? QColor(250, 215, 150) : QColor(200, 232, 170), canopyR[s]);
    drawSkeleton(p, sk, col::wood);
    const Tint young{QColor(70, 140, 40), QColor(170, 220, 120)};
    const Tint leafT = s == 9 ? Tint{QColor(190, 110, 20), QColor(245, 175, 50)} : greenTint();
    // leaves along twigs
    static const double leafLen[10] = {0, 5, 8, 11, 12, 6, 7, 12, 12, 11};
    // A twig point is skipped when rng.uni() exceeds its stage's share. Leaves alternate sides by
    // index, 50 degrees off the twig's heading, and use the young colours up to stage 2.
    static const double leafShare[10] = {0, 0.4, 0.6, 0.9, 1.0, 0.4, 0.5, 1.0, 1.0, 0.6};
    if (s >= 1 && !full) {
        for (std::size_t i = 0; i < sk.twigPoints.size(); ++i) {
            if (rng.uni() > leafShare[s]) continue;
            const auto& [pt, a] = sk.twigPoints[i];
            const double side = (i % 2 == 0) ? -1 : 1;
            smallLeaf(p, pt, a + side * 50, leafLen[s], s <= 2 ? young : leafT);
        }
    }
    for (std::size_t i = 0; i < sk.tips.size(); ++i) {
        const P tip = sk.tips[i];
        // Tip decoration by stage: 0 a bud, 1 to 4 two young leaves, 5 three small pink buds, 6
        // blossoms, 7 and up hanging fruit. With full set, the blossom branch skips its i % 2
        // test, so each tip it reaches gets both blossoms.
        if (s == 0) {
            bud(p, tip, 2.6, -90, QColor(175, 200, 110), col::wood);
        } else if (s <= 4) {
            smallLeaf(p, tip, -120, leafLen[s], young);
            smallLeaf(p, tip, -60, leafLen[s], young);
        } else if (s == 5) {
            for (int k = 0; k < 3; ++k)
                fruit(p, tip + P((k - 1) * 3.5, -2 - (k % 2) * 2), 2.2, QColor(240, 160, 180),
                      QColor(190, 90, 120));
        } else if (s == 6 || full) {
            blossom(p, tip + P(0, -1), 6.5, QColor(255, 245, 248));
            if (full || i % 2 == 0) blossom(p, tip + P(5, 4), 5.5, QColor(255, 215, 230));
        } else if (s >= 7) {
            if (i % 2 != 0) continue;
            // The centre is r + 4 below the tip and the stalk stops at the fruit's top, so the
            // stalk is always 4 long. Stage 7 gives green fruit of radius 4.5; stages 8 and 9 give
            // red fruit of radius 7.5.
            const double r = s == 7 ? 4.5 : 7.5;
            const P c = tip + P(0, r + 4);
            p.setPen(pen(col::wood, 0.8));
            p.drawLine(tip, c - P(0, r));
            const QColor fc = s == 7 ? QColor(150, 200, 80) : QColor(215, 45, 35);
            fruit(p, c, r, fc, s == 7 ? col::leafLine : col::redLine);
        }
    }
    if ((s == 7 || s == 8) && !full) {
        // fruit inside the crown as well
        for (std::size_t i = 3; i < sk.twigPoints.size(); i += 7) {
            const P at = sk.twigPoints[i].first;
            const double r = s == 7 ? 4.5 : 7.5;
            fruit(p, at + P(0, r + 2), r, s == 7 ? QColor(150, 200, 80) : QColor(215, 45, 35),
                  s == 7 ? col::leafLine : col::redLine);
        }
    }
    if (full) {
        for (std::size_t i = 0; i < sk.twigPoints.size(); ++i) {
            const auto& pt = sk.twigPoints[i].first;
            if (i % 2 == 0)
                blossom(p, pt + P(0, -3), 4.5, i % 4 == 0 ? QColor(255, 230, 240) : Qt::white);
        }
    }
    if (s == 9) {
        // fallen leaves under the tree
        for (int i = 0; i < 9; ++i) {
            const P at(rng.range(30, 170), kGround - 1);
            smallLeaf(p, at, rng.range(-190, -170), 8, i % 2 ? leafT : tintAt(1.6));
        }
    }
}

}  // namespace

// ------------------------------------------------- pome and stone fruit
void pomeStoneFruit(QPainter& p, Rng& rng, int s) { fruitTree(p, rng, s, false); }

void blossomingTree(QPainter& p, Rng& rng) { fruitTree(p, rng, 6, true); }

// The bare pome tree in darker bark; rng is not drawn from, so the picture is the same on every
// call.
void winterTree(QPainter& p, Rng& rng) {
    (void)rng;
    const Skeleton& sk = pomeSkeleton();
    drawSkeleton(p, sk, QColor(90, 65, 45));
    // thin bare twigs at the tips
    p.setPen(pen(QColor(90, 65, 45), 0.7));
    for (std::size_t i = 0; i < sk.tips.size(); ++i) {
        const P t = sk.tips[i];
        // Each tip gets a stub 6 long at heading -120, -90 or -60, as i % 3 is 0, 1 or 2.
        p.drawLine(t, t + dirOf(-90 + ((i % 3) - 1.0) * 30) * 6);
    }
}

// ------------------------------------------------------ citrus and olives
void citrusOlives(QPainter& p, Rng& rng, int s) {
    // The backdrop and the dense oval leaves are drawn at every stage; only the tips and the stage
    // 9 extras change. rng is drawn twice per twig point for leaf jitter, then for the fallen
    // leaves.
    const Skeleton& sk = citrusSkeleton();
    canopy(p, sk, QColor(165, 205, 150), 12);
    drawSkeleton(p, sk, QColor(110, 95, 70));
    const Tint old{QColor(25, 85, 35), QColor(90, 155, 80)};
    const Tint fresh{QColor(70, 140, 40), QColor(175, 225, 120)};
    const Tint yellowed{QColor(160, 140, 40), QColor(220, 200, 90)};
    // dense evergreen foliage all year
    for (std::size_t i = 0; i < sk.twigPoints.size(); ++i) {
        const auto& [pt, a] = sk.twigPoints[i];
        for (int side = -1; side <= 1; side += 2) {
            const Tint& tt = (s == 9 && i % 5 == 0) ? yellowed : old;
            LeafSpec l;
            l.len = 10;
            l.width = 3.6;
            l.shape = Shape::Oval;
            l.tint = tt;
            leaf(p, pt, a + side * 55 + rng.range(-10, 10), l);
        }
    }
    for (std::size_t i = 0; i < sk.tips.size(); ++i) {
        const P tip = sk.tips[i];
        LeafSpec l;
        l.len = 9;
        l.width = 3.4;
        l.shape = Shape::Oval;
        l.tint = old;
        leaf(p, tip, -90 + ((i % 3) - 1.0) * 40, l);
        if (s == 0) {
            bud(p, tip + P(0, -3), 2.2, -90, QColor(190, 215, 130), col::leafLine);
        } else if (s >= 1 && s <= 4) {
            l.tint = fresh;
            l.len = 4 + s * 2;
            l.width = l.len * 0.38;
            leaf(p, tip, -110, l);
            leaf(p, tip, -70, l);
        } else if (s == 5) {
            for (int k = 0; k < 2; ++k)
                fruit(p, tip + P(k * 4 - 2, -3), 2.3, QColor(250, 250, 240), QColor(170, 170, 150));
        } else if (s == 6) {
            flower(p, tip + P(0, -2), 5.0, 5, Qt::white, QColor(240, 220, 90), i * 13.0);
        } else if (s >= 7 && i % 2 == 0) {
            const double r = s == 7 ? 4.0 : 7.0;
            const QColor fc = s == 7 ? QColor(110, 170, 60) : QColor(245, 150, 20);
            fruit(p, tip + P(0, r + 3), r, fc, s == 7 ? col::darkLeafLine : QColor(200, 100, 0));
        }
    }
    if (s == 9) {
        for (int i = 0; i < 6; ++i)
            smallLeaf(p, P(rng.range(40, 160), kGround - 1), -180, 8, yellowed);
        fruit(p, P(60, kGround - 6), 6, QColor(245, 150, 20), QColor(200, 100, 0));
    }
}

// ----------------------------------------------------------------- vines
namespace {
constexpr double kCordon = kGround - 105;
const double kSpurs[6] = {30, 55, 80, 118, 143, 168};

void trellis(QPainter& p) {
    p.setPen(pen(QColor(150, 115, 75), 3.0));
    p.drawLine(P(7, kGround), P(7, kGround - 250));
    p.drawLine(P(kWidth - 7, kGround), P(kWidth - 7, kGround - 250));
    p.setPen(pen(col::wire, 0.8));
    for (double y : {kCordon, kCordon - 55, kCordon - 105, kCordon - 145})
        p.drawLine(P(7, y), P(kWidth - 7, y));
}

void vineWood(QPainter& p) {
    const QColor bark(110, 75, 45);
    // The trunk rises as a wavy stalk to 4 below the cordon. Both arms start from that same point,
    // so they join the trunk, and they reach to 22 from each edge.
    stalk(p,
          {P(kMidX, kGround), P(kMidX - 3, kGround - 40), P(kMidX + 2, kGround - 80),
           P(kMidX, kCordon + 4)},
          6.5, bark);
    stalk(
        p,
        {P(kMidX, kCordon + 4), P(kMidX - 20, kCordon), P(kMidX - 50, kCordon + 1), P(22, kCordon)},
        4.5, bark);
    stalk(p,
          {P(kMidX, kCordon + 4), P(kMidX + 20, kCordon), P(kMidX + 50, kCordon + 1),
           P(kWidth - 22, kCordon)},
          4.5, bark);
    // root flare
    p.setPen(pen(bark, 2.0));
    p.drawLine(P(kMidX - 3, kGround - 6), P(kMidX - 10, kGround));
    p.drawLine(P(kMidX + 3, kGround - 6), P(kMidX + 10, kGround));
}

void grapeCluster(QPainter& p, P top, double size, const QColor& fill, const QColor& line,
                  bool flowers) {
    p.setPen(pen(col::wood, 0.8));
    p.drawLine(top, top + P(0, 5));
    // Five rows narrowing from 5 berries to 1, 15 in all, centred under top, rows 4.2 size apart
    // and berries 4.4 size apart; at size 1.3 the widest row spans about 22.9 between outer
    // centres. With flowers set, small pale discs replace the berries.
    const int rows = 5;
    for (int r = 0; r < rows; ++r) {
        const int n = rows - r;
        for (int k = 0; k < n; ++k) {
            const P c = top + P((k - (n - 1) / 2.0) * 4.4 * size, 7 + r * 4.2 * size);
            if (flowers) {
                p.setPen(pen(QColor(160, 170, 110), 0.5));
                p.setBrush(QColor(225, 230, 170));
                p.drawEllipse(c, 1.6 * size, 1.6 * size);
            } else {
                fruit(p, c, 2.4 * size, fill, line);
            }
        }
    }
}
}  // namespace

void vines(QPainter& p, Rng& rng, int s) {
    (void)rng;
    trellis(p);
    vineWood(p);
    // Shoot length by stage, so s must be 0 to 9; stage 0 draws only swelling buds and skips the
    // shoot.
    static const double shootLen[10] = {0, 18, 40, 80, 115, 130, 140, 140, 140, 135};
    const Tint leafT = s == 9   ? Tint{QColor(170, 90, 20), QColor(235, 170, 50)}
                       : s == 1 ? Tint{QColor(80, 140, 40), QColor(185, 220, 120)}
                                : greenTint();
    for (int k = 0; k < 6; ++k) {
        const P spur(kSpurs[k], kCordon - 2);
        p.setPen(pen(QColor(110, 75, 45), 2.5));
        p.drawLine(P(kSpurs[k], kCordon), spur + P(0, -4));
        if (s == 0) {
            // woolly buds swelling on the spur
            fruit(p, spur + P(0, -7), 3.0, QColor(225, 200, 185), QColor(140, 100, 80));
            continue;
        }
        const double L = shootLen[s];
        const double lean = (k % 2 == 0 ? -1 : 1) * 4;
        std::vector<P> sh;
        // Seven points rising L above the spur, leaning 4 units one way or the other by k and
        // wobbling up to 3 units along a sine.
        for (int i = 0; i <= 6; ++i) {
            const double t = i / 6.0;
            sh.emplace_back(spur.x() + lean * t + 3 * std::sin(t * 4 + k), spur.y() - 4 - L * t);
        }
        stalk(p, sh, 1.6, s >= 8 ? QColor(150, 110, 60) : col::stem);
        // One leaf per 24 units of shoot, at least one, at fractions (i + 0.8) / (nl + 0.2): L 140
        // gives 5 leaves at about 0.15, 0.35, 0.54, 0.73 and 0.92 of the shoot.
        const int nl = std::max(1, int(L / 24));
        for (int i = 0; i < nl; ++i) {
            const double f = (i + 0.8) / (nl + 0.2);
            const P at = along(sh, f);
            const double side = ((i + k) % 2 == 0) ? -1 : 1;
            if (s == 9 && (i + k) % 3 == 0) continue;  // some leaves have fallen
            const double r = s == 1 ? 7 : std::min(14.0, 8 + L / 25);
            palmateLeaf(p, at, -90 + side * 60, r, 5, 0.35, leafT, true);
        }
        if (s >= 5) {
            // From stage 5 a cluster hangs on a short sideways stalk 14 percent of the way up the
            // shoot. It goes from small green at 5, through flowering at 6 and larger green at 7,
            // to dark purple from stage 8.
            const P ct = along(sh, 0.14) + P((k % 2 == 0 ? 5 : -5), 0);
            p.setPen(pen(col::stem, 0.8));
            p.drawLine(along(sh, 0.14), ct);
            if (s == 5)
                grapeCluster(p, ct, 0.7, QColor(170, 210, 120), col::leafLine, false);
            else if (s == 6)
                grapeCluster(p, ct, 0.95, QColor(225, 230, 170), col::leafLine, true);
            else if (s == 7)
                grapeCluster(p, ct, 1.15, QColor(150, 200, 100), col::leafLine, false);
            else
                grapeCluster(p, ct, 1.3, QColor(90, 50, 120), QColor(50, 25, 70), false);
        }
    }
}

void prunedVine(QPainter& p, Rng& rng) {
    (void)rng;
    trellis(p);
    vineWood(p);
    for (double x : kSpurs) {
        p.setPen(pen(QColor(110, 75, 45), 2.5));
        p.drawLine(P(x, kCordon), P(x + 2, kCordon - 14));
        p.setPen(pen(QColor(90, 60, 35), 1.0));
        p.setBrush(QColor(160, 120, 80));
        p.drawEllipse(P(x - 1.5, kCordon - 7), 1.8, 2.2);
        p.drawEllipse(P(x + 3.5, kCordon - 12), 1.8, 2.2);
    }
}

// ------------------------------------------------------------------ hops
void hops(QPainter& p, Rng& rng, int s) {
    (void)rng;
    // string from a peg in the ground up to the top wire
    p.setPen(pen(col::wire, 0.9));
    p.drawLine(P(8, 16), P(kWidth - 8, 16));
    p.setPen(pen(QColor(170, 150, 110), 0.8));
    p.drawLine(P(kMidX, kGround), P(kMidX + 8, 16));
    // rootstock
    p.setPen(pen(col::wood, 1.2));
    p.setBrush(col::woodFill);
    p.drawEllipse(P(kMidX - 6, kGround + 10), 12, 7);
    roots(p, P(kMidX - 6, kGround + 15), 35, 6, rng);
    const QColor bineCol = s == 9 ? col::brownLine : QColor(90, 130, 50);
    const Tint leafT = s == 9 ? tintAt(1.8) : (s == 8 ? tintAt(0.2) : greenTint());
    if (s == 0) {
        // red-tipped shoots sprouting from the stock
        for (int i = 0; i < 4; ++i) {
            const P b(kMidX - 14 + i * 8, kGround + 4);
            const P e = b + P((i - 1.5) * 3, -16 - (i % 2) * 5);
            stalk(p, {b, e}, 2.0, QColor(140, 110, 70));
            p.setPen(pen(QColor(160, 60, 60), 1.0));
            p.setBrush(QColor(200, 100, 100));
            p.drawEllipse(e, 2, 3);
        }
        return;
    }
    // Bine height by stage, so s must be 0 to 9; it reaches 270 at stage 4 and 280 from stage 5.
    static const double heights[10] = {0, 45, 100, 170, 270, 280, 280, 280, 280, 280};
    const double h = heights[s];
    // the bine twining clockwise up the string
    std::vector<P> bine;
    for (double y = 0; y <= h; y += 4) {
        // Points every 4 units of height; x drifts 8 units over 284 of height, plus a sine twist
        // of up to 4 units.
        const double t = y / 284.0;
        const double sx = kMidX + 8 * t;
        bine.emplace_back(sx + 4.0 * std::sin(y * 0.12), kGround - y);
    }
    stalk(p, bine, 1.8, bineCol);
    // One node per 32 units of bine, at least one, so a height of 280 gives 8. At stage 9 only
    // even nodes keep a leaf.
    const int nodes = std::max(1, int(h / 32));
    for (int i = 0; i < nodes; ++i) {
        const double f = (i + 0.7) / (nodes + 0.2);
        const P at = along(bine, f);
        const double side = (i % 2 == 0) ? -1 : 1;
        if (s != 9 || i % 2 == 0)
            palmateLeaf(p, at, -90 + side * 65, 14, i % 3 == 0 ? 3 : 5, 0.4, leafT, true);
        // laterals carrying the cones
        if (s >= 5 && f > 0.35) {
            // From stage 5, nodes above 35 percent of the bine carry a lateral reaching 32 out and
            // 12 down, with three heads at 9, 19 and 29 out.
            const P e = at + P(side * 32, 12);
            stalk(p, {at, at + P(side * 12, 0), e}, 1.1, bineCol);
            for (int k = 0; k < 3; ++k) {
                const P c = at + P(side * (9 + k * 10), 9 + (k % 2) * 5);
                if (s == 5 || s == 6) {
                    // burrs: small spiky heads
                    p.setPen(pen(QColor(110, 150, 80), 0.7));
                    for (int a = 0; a < 8; ++a)
                        p.drawLine(c, c + dirOf(a * 45) * (s == 5 ? 2.5 : 3.5));
                    p.setBrush(QColor(190, 220, 150));
                    p.drawEllipse(c, 1.6, 1.6);
                } else {
                    const double len = s == 7 ? 9 : 14;
                    const QColor cf = s == 7   ? QColor(170, 215, 120)
                                      : s == 8 ? QColor(215, 225, 140)
                                               : QColor(175, 140, 80);
                    const QColor cl = s == 9 ? col::brownLine : QColor(110, 150, 70);
                    // a hanging cone of overlapping bracts
                    LeafSpec cone;
                    cone.len = len;
                    cone.width = len * 0.34;
                    cone.shape = Shape::Oval;
                    cone.tint = Tint{cl, cf};
                    cone.midrib = false;
                    leaf(p, c, 90, cone);
                    p.setPen(pen(cl, 0.6));
                    p.setBrush(Qt::NoBrush);
                    // Three arcs at the cone's quarter points, widest in the middle: the
                    // half-width is 0.3 len sin(pi b/4), so about 2.97, 4.2 and 2.97 for len 14.
                    // Qt angles are in sixteenths of a degree, and 200 to 340 degrees is the lower
                    // curve of each ellipse.
                    for (int b = 1; b <= 3; ++b) {
                        const double y = c.y() + len * b / 4.0;
                        const double w = len * 0.3 * std::sin(kPi * b / 4.0);
                        p.drawArc(QRectF(c.x() - w, y - 3, 2 * w, 5), 200 * 16, 140 * 16);
                    }
                }
            }
        }
    }
}

}  // namespace pics
