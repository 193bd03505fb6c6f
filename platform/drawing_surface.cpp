#include "platform/drawing_surface.h"

#include "tables/fault.h"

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
    pending_ = nullptr;
    recorded_.clear();
    texts_.clear();
    commands_current_ = false;
}

void DrawingSurface::set_scale(double left, double top, double right, double bottom) {
    scale_ = UserScale{left, top, right, bottom};
}

void DrawingSurface::draw_later(std::function<void(DrawingSurface&)> drawing,
                                const DrawingState& leaves) {
    if (pending_) play_pending();
    commands_current_ = false;
    pending_ = std::move(drawing);
    pending_from_ = state_;
    pending_leaves_ = leaves;
    state_ = leaves;
}

void DrawingSurface::play_pending() const {
    // Playing only adds to the display list; the drawing state stays what it is now.
    DrawingSurface& self = const_cast<DrawingSurface&>(*this);
    const std::function<void(DrawingSurface&)> drawing = std::move(pending_);
    pending_ = nullptr;
    struct StateOfNow {  // put back however the drawing ends
        DrawingSurface& surface;
        const DrawingState state;
        ~StateOfNow() { surface.state_ = state; }
    } state_of_now{self, state_};
    self.state_ = pending_from_;
    drawing(self);
    const bool as_announced = state_ == pending_leaves_;
    if (!as_announced)
        throw Fault(name() + ": a drawing left another font or colour than it announced");
}

const std::vector<DrawCommand>& DrawingSurface::commands() const {
    if (pending_) play_pending();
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
