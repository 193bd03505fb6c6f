/*
 * Records drawing calls as commands in a list that clear() empties. Line and text take the current
 * foreground colour; a box takes its colour as an argument.
 */
#include "platform/drawing_surface.h"

namespace tillora {

Rgb palette_colour(int number) {
    static constexpr Rgb table[16] = {
        rgb(0, 0, 0),       rgb(0, 0, 128),   rgb(0, 128, 0),   rgb(0, 128, 128),
        rgb(128, 0, 0),     rgb(128, 0, 128), rgb(128, 128, 0), rgb(192, 192, 192),
        rgb(128, 128, 128), rgb(0, 0, 255),   rgb(0, 255, 0),   rgb(0, 255, 255),
        rgb(255, 0, 0),     rgb(255, 0, 255), rgb(255, 255, 0), rgb(255, 255, 255)};
    // Only the low four bits pick the entry: 17 gives the colour of 1.
    return table[number & 15];
}

void DrawingSurface::clear() { commands_.clear(); }

void DrawingSurface::set_scale(double left, double top, double right, double bottom) {
    scale_ = UserScale{left, top, right, bottom};
}

// The returned reference holds only until the next add, since emplace_back may move the list.
DrawCommand& DrawingSurface::add(DrawCommand::Kind kind) {
    DrawCommand& c = commands_.emplace_back();
    c.kind = kind;
    return c;
}

void DrawingSurface::line(double x1, double y1, double x2, double y2) {
    DrawCommand& c = add(DrawCommand::Kind::Line);
    c.x1 = x1, c.y1 = y1, c.x2 = x2, c.y2 = y2, c.colour = state_.fore;
}

void DrawingSurface::filled_box(double x1, double y1, double x2, double y2, Rgb colour) {
    DrawCommand& c = add(DrawCommand::Kind::Box);
    c.x1 = x1, c.y1 = y1, c.x2 = x2, c.y2 = y2, c.colour = colour, c.filled = true;
}

void DrawingSurface::text(double x, double y, std::string_view s) {
    DrawCommand& c = add(DrawCommand::Kind::Text);
    c.x1 = x, c.y1 = y, c.colour = state_.fore, c.text = s;
    // The font size and bold flag are copied at drawing time, so later changes leave this text as
    // drawn.
    c.font_size = state_.font_size, c.bold = state_.bold;
}

}  // namespace tillora
