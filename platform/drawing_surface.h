#pragma once
// A drawing surface whose drawing is kept as a display list: the model draws into it, a view
// paints the list in the user scale that it carries, and tests read it as data.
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
};

struct DrawCommand {
    enum class Kind { Line, Box, Text };
    Kind kind = Kind::Line;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // Text: top-left corner at (x1, y1)
    Rgb colour = 0;
    std::string text;      // Text only
    double font_size = 0;  // Text only, points
    bool bold = false;     // Text only
    bool filled = false;   // Box only
};

class DrawingSurface : public Control {
public:
    using Control::Control;

    void clear();
    void set_scale(double left, double top, double right, double bottom);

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

    const UserScale& scale() const { return scale_; }
    // The display list: every command drawn since the last clear(), in drawing order.
    const std::vector<DrawCommand>& commands() const { return commands_; }

    // Tells the view that a drawing is complete.
    void finish() { changed(); }

private:
    DrawCommand& add(DrawCommand::Kind kind);

    UserScale scale_;
    std::vector<DrawCommand> commands_;
    // The surface's initial font and foreground colour are the platform's defaults.
    DrawingState state_;
};

}  // namespace tillora
