// The picture functions: one per crop family, each drawing its plant at a
// principal growth stage 0..9, plus the eight special pictures.
#pragma once

#include "parts.h"

#include <QImage>

namespace pics {

using FamilyFn = void (*)(QPainter&, Rng&, int stage);

// Annual crops and other field plants (plants.cpp).
void cereals(QPainter& p, Rng& rng, int s);
void maize(QPainter& p, Rng& rng, int s);
void oilseedRape(QPainter& p, Rng& rng, int s);
void sugarBeet(QPainter& p, Rng& rng, int s);
void potato(QPainter& p, Rng& rng, int s);
void beansPeas(QPainter& p, Rng& rng, int s);
void cabbage(QPainter& p, Rng& rng, int s);
void carrots(QPainter& p, Rng& rng, int s);
void onions(QPainter& p, Rng& rng, int s);
void tomatoes(QPainter& p, Rng& rng, int s);
void sunflower(QPainter& p, Rng& rng, int s);
void grassAlfalfa(QPainter& p, Rng& rng, int s);
void strawberries(QPainter& p, Rng& rng, int s);
void tobacco(QPainter& p, Rng& rng, int s);
void cotton(QPainter& p, Rng& rng, int s);
void soybeans(QPainter& p, Rng& rng, int s);

// Woody and climbing plants (trees.cpp).
void vines(QPainter& p, Rng& rng, int s);
void pomeStoneFruit(QPainter& p, Rng& rng, int s);
void citrusOlives(QPainter& p, Rng& rng, int s);
void hops(QPainter& p, Rng& rng, int s);

// Special pictures 200..207.
void bareSoil(QPainter& p, Rng& rng);
void seedInSoil(QPainter& p, Rng& rng);
void stubble(QPainter& p, Rng& rng);
void winterTree(QPainter& p, Rng& rng);
void prunedVine(QPainter& p, Rng& rng);
void blossomingTree(QPainter& p, Rng& rng);
void fruitCloseUp(QPainter& p, Rng& rng);
void mownGrass(QPainter& p, Rng& rng);

// Picture n (0..207) on a white 197 x 401 image.
QImage plantPicture(int n);

// Start screen, icon, logo, banner and cursor (scenes.cpp).
QImage startScreen();
QImage windowIcon();
QImage logo();
QImage banner();
QImage dateCursor();

}  // namespace pics
