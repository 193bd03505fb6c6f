// Shared building blocks for the plant pictures: colours, a seeded random
// source, the ground line, stalks, leaves, ears, flowers, fruit, pods.
//
// Coordinates are screen pixels of the 197 x 401 picture, y growing
// downwards. Angles are in degrees on screen: 0 points right, -90 up,
// 90 down.
#pragma once

#include <QColor>
#include <QPainter>
#include <QPointF>

#include <cstdint>
#include <vector>

namespace pics {

constexpr int kWidth = 197;
constexpr int kHeight = 401;
constexpr double kGround = 300.0;  // y of the ground line
constexpr double kMidX = 98.5;

using P = QPointF;

// Small deterministic generator (splitmix64): same seed, same picture.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    double uni();                        // [0, 1)
    double range(double lo, double hi);  // [lo, hi)
private:
    std::uint64_t state_;
};

QColor mix(const QColor& a, const QColor& b, double t);
P dirOf(double angleDeg);
double clampd(double v, double lo, double hi);

namespace col {
inline const QColor leafLine(40, 110, 35);
inline const QColor leafFill(150, 205, 115);
inline const QColor darkLeafLine(25, 80, 30);
inline const QColor darkLeafFill(95, 160, 85);
inline const QColor stem(60, 125, 45);
inline const QColor yellowLine(170, 140, 30);
inline const QColor yellowFill(235, 215, 110);
inline const QColor strawLine(165, 125, 45);
inline const QColor strawFill(225, 195, 110);
inline const QColor brownLine(115, 75, 35);
inline const QColor brownFill(175, 130, 80);
inline const QColor wood(105, 70, 40);
inline const QColor woodFill(150, 105, 65);
inline const QColor soil(120, 80, 40);
inline const QColor soilLight(190, 160, 120);
inline const QColor root(175, 140, 100);
inline const QColor rapeYellow(250, 215, 20);
inline const QColor rapeYellowLine(200, 160, 0);
inline const QColor white(255, 255, 255);
inline const QColor petalLine(150, 150, 150);
inline const QColor red(215, 40, 35);
inline const QColor redLine(150, 20, 20);
inline const QColor wire(140, 140, 140);
}  // namespace col

// Colours of the green parts of a plant; `age` 0 fresh green, 1 yellow,
// 2 brown and dry (values between blend).
struct Tint {
    QColor line;
    QColor fill;
};
Tint tintAt(double age);
inline Tint greenTint() { return tintAt(0.0); }
inline Tint darkTint() { return Tint{col::darkLeafLine, col::darkLeafFill}; }

// The usual age of the foliage at a principal stage: green up to 7,
// yellowing at 8, brown at 9.
double foliageAge(int stage);

// Brown ground line across the picture with a few soil ticks under it.
void ground(QPainter& p, Rng& rng, bool ticks = true);

// A smooth stalk through the points, drawn with a round pen.
void stalk(QPainter& p, const std::vector<P>& pts, double width, const QColor& c);
// Point and direction (degrees) at fraction t (0..1) of a polyline's length.
P along(const std::vector<P>& pts, double t);
double angleAlong(const std::vector<P>& pts, double t);
// A gently swaying vertical stalk from base to the given height.
std::vector<P> swayStalk(P base, double height, double sway, double phase, int n = 8);

enum class Shape { Lance, Oval, Grass, Heart, Round, Needle };

struct LeafSpec {
    double len = 30;
    double width = 8;   // half width at the widest point
    double bend = 0.0;  // downward droop as a fraction of the length
    Shape shape = Shape::Lance;
    Tint tint = greenTint();
    bool midrib = true;
    int veins = 0;         // side vein pairs
    bool serrate = false;  // toothed margin
    bool wavy = false;     // wavy margin (beet, tobacco)
};

// Draws a leaf from base in direction angle; returns its tip.
P leaf(QPainter& p, P base, double angleDeg, const LeafSpec& s);

// Pinnate leaf: a rachis with leaflet pairs and an optional end leaflet.
void pinnateLeaf(QPainter& p, P base, double angleDeg, double len, int pairs,
                 const LeafSpec& leaflet, bool terminal, double bend, bool tendril = false);

// Three leaflets on a petiole (beans, soybeans, strawberries).
void trifoliate(QPainter& p, P base, double angleDeg, double petiole, const LeafSpec& leaflet,
                double petioleBend = 0.0);

// Lobed (palmate) leaf with the blade's base at `base`, pointing along angle.
void palmateLeaf(QPainter& p, P base, double angleDeg, double radius, int lobes, double depth,
                 const Tint& t, bool teeth);

// Finely divided leaf (carrot): branching thin lines.
void featheryLeaf(QPainter& p, P base, double angleDeg, double len, const QColor& c, int depth);

// Cereal ear from its base along angle.
void ear(QPainter& p, P base, double angleDeg, double len, double width, const Tint& t, bool awns,
         bool anthers);

// Flower seen from the front.
void flower(QPainter& p, P c, double r, int petals, const QColor& petal, const QColor& centre,
            double rotDeg = 0.0, const QColor& line = col::petalLine);

// Round fruit with a small shine.
void fruit(QPainter& p, P c, double r, const QColor& fill, const QColor& line);

// Pod from base along angle (beans, soy, rape).
void pod(QPainter& p, P base, double angleDeg, double len, double halfWidth, const Tint& t,
         int seeds, bool hairy);

// Seed (an ellipse) rotated by angle.
void seedShape(QPainter& p, P c, double rx, double ry, double angleDeg, const QColor& fill,
               const QColor& line);

// Fibrous roots hanging from a point below the ground line.
void roots(QPainter& p, P from, double len, int n, Rng& rng, double spread = 1.0);

// Bud: a small pointed oval.
void bud(QPainter& p, P c, double r, double angleDeg, const QColor& fill, const QColor& line);

// Germination: a seed in the soil, a radicle, and a shoot just through the
// ground line. `hook` draws the bent crook of a dicot, otherwise a straight
// coleoptile. Returns the tip of the shoot.
struct Germ {
    double rx = 8, ry = 5, angle = 0;
    QColor fill{200, 170, 110};
    QColor line{120, 90, 50};
    bool hook = false;
    double shoot = 14;  // how far the shoot reaches above the ground
    double depth = 28;  // depth of the seed below the ground line
};
P germination(QPainter& p, Rng& rng, const Germ& g, double x = kMidX, double scale = 1.6);

// Seedling with two cotyledons; returns the top of the hypocotyl.
P cotyledons(QPainter& p, P base, double height, double leafLen, double leafW, const Tint& t);

// A standard pen.
QPen pen(const QColor& c, double w);

}  // namespace pics
