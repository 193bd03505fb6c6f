#include "platform/drawing_surface.h"

namespace tillora {

Rgb palette_colour(int number) {
    static constexpr Rgb table[16] = {
        rgb(0, 0, 0),       rgb(0, 0, 128),     rgb(0, 128, 0),     rgb(0, 128, 128),
        rgb(128, 0, 0),     rgb(128, 0, 128),   rgb(128, 128, 0),   rgb(192, 192, 192),
        rgb(128, 128, 128), rgb(0, 0, 255),     rgb(0, 255, 0),     rgb(0, 255, 255),
        rgb(255, 0, 0),     rgb(255, 0, 255),   rgb(255, 255, 0),   rgb(255, 255, 255)};
    return table[number & 15];
}

void DrawingSurface::clear() {
    recorded_.clear();
    texts_.clear();
    commands_current_ = false;
}

void DrawingSurface::set_scale(double left, double top, double right, double bottom) {
    scale_ = UserScale{left, top, right, bottom};
}

const std::vector<DrawCommand>& DrawingSurface::commands() const {
    if (commands_current_) return commands_;
    commands_.clear();
    for (const Recorded& r : recorded_) {
        DrawCommand& c = commands_.emplace_back();
        c.kind = r.kind;
        c.x1 = r.x1, c.y1 = r.y1, c.x2 = r.x2, c.y2 = r.y2, c.colour = r.colour;
        c.text.assign(texts_, r.text_at, r.text_size);
        c.font_size = r.font_size, c.bold = r.bold, c.filled = r.filled;
    }
    commands_current_ = true;
    return commands_;
}

}  // namespace tillora
