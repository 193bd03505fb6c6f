#pragma once
// A drawing surface whose drawing is kept as a display list: the model draws into it, a view
// paints the list in the user scale that it carries, and tests read it as data.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/controls.h"

namespace tillora {

// The standard 16-colour palette (QBColor numbers 0..15).
Rgb palette_colour(int number);

struct UserScale {
    double left = 0, top = 0, right = 1, bottom = 1;  // y grows upwards when bottom < top
};

// What drawing text uses besides its place: the font and the foreground colour.
struct DrawingState {
    double font_size = 8.25;
    bool bold = false;
    Rgb fore = 0;
    bool operator==(const DrawingState&) const = default;
};

struct DrawCommand {
    enum class Kind { Line, Box, Text };
    Kind kind = Kind::Line;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // Text: top-left corner at (x1, y1)
    Rgb colour = 0;
    std::string text;        // Text only
    double font_size = 0;    // Text only, points
    bool bold = false;       // Text only
    bool filled = false;     // Box only
};

class DrawingSurface : public Control {
public:
    using Control::Control;

    // Empties the drawing.
    void clear();
    void set_scale(double left, double top, double right, double bottom);

    // Gives a drawing as a function that the surface plays when its display list is next read
    // (or before anything else is drawn), in the drawing state the surface has now. `leaves` is
    // the drawing state the function ends in: the surface takes it at once, and playing checks
    // that the function left it so. A drawing that nobody looks at, as in a run without a
    // window, is never played.
    void draw_later(std::function<void(DrawingSurface&)> drawing, const DrawingState& leaves);

    void line(double x1, double y1, double x2, double y2);
    void filled_box(double x1, double y1, double x2, double y2, Rgb colour);
    // Draws text with its top-left corner at (x, y) in the current font and foreground colour.
    void text(double x, double y, std::string_view s);

    void set_font_size(double points) { state_.font_size = points; }
    void set_bold(bool b) { state_.bold = b; }
    void set_fore_colour(Rgb c) { state_.fore = c; }
    double font_size() const { return state_.font_size; }
    bool bold() const { return state_.bold; }
    Rgb fore_colour() const { return state_.fore; }
    const DrawingState& state() const { return state_; }

    const UserScale& scale() const { return scale_; }
    // The display list: every command drawn since the last clear(), in drawing order.
    const std::vector<DrawCommand>& commands() const;

    // Tells the view that a drawing is complete.
    void finish() { changed(); }

private:
    // A new command at the end of the list, a drawing given before it played first.
    DrawCommand& add(DrawCommand::Kind kind);

    UserScale scale_;
    // Mutable: reading the list plays a drawing given to draw_later.
    mutable std::vector<DrawCommand> commands_;

    // A drawing given to draw_later and not yet played, with the state it is to be played in
    // and the state it leaves.
    void play_pending() const;
    mutable std::function<void(DrawingSurface&)> pending_;
    DrawingState pending_from_, pending_leaves_;
    // The surface's initial font and foreground colour are the platform's defaults.
    DrawingState state_;
};

}  // namespace tillora
