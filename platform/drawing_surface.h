#pragma once
// A drawing surface whose drawing is kept as a display list: the model draws into it, a view
// paints the list in the user scale that it carries, and tests read it as data.
#include <cstdint>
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
    void line(double x1, double y1, double x2, double y2) {
        record(DrawCommand::Kind::Line, x1, y1, x2, y2, fore_, false);
    }
    void filled_box(double x1, double y1, double x2, double y2, Rgb colour) {
        record(DrawCommand::Kind::Box, x1, y1, x2, y2, colour, true);
    }
    // Draws text with its top-left corner at (x, y) in the current font and foreground colour.
    void text(double x, double y, std::string_view s) {
        Recorded& r = record(DrawCommand::Kind::Text, x, y, 0, 0, fore_, false);
        r.font_size = font_size_, r.bold = bold_;
        r.text_at = static_cast<std::uint32_t>(texts_.size());
        r.text_size = static_cast<std::uint32_t>(s.size());
        texts_.append(s);
    }

    void set_font_size(double points) { font_size_ = points; }
    void set_bold(bool b) { bold_ = b; }
    void set_fore_colour(Rgb c) { fore_ = c; }
    double font_size() const { return font_size_; }
    bool bold() const { return bold_; }
    Rgb fore_colour() const { return fore_; }

    const UserScale& scale() const { return scale_; }
    // The display list: every command drawn since the last clear(), in drawing order.
    const std::vector<DrawCommand>& commands() const;

    // Tells the view that a drawing is complete.
    void finish() { changed(); }

private:
    // Drawing is recorded compactly (texts side by side in one buffer, nothing allocated once the
    // buffers have grown) and turned into the display list when the list is read: a drawing
    // that nobody looks at, as in a run without a window, costs little.
    struct Recorded {
        DrawCommand::Kind kind;
        bool bold, filled;
        Rgb colour;
        double x1, y1, x2, y2, font_size;
        std::uint32_t text_at, text_size;  // the text's place in texts_
    };
    Recorded& record(DrawCommand::Kind kind, double x1, double y1, double x2, double y2,
                     Rgb colour, bool filled) {
        commands_current_ = false;
        return recorded_.emplace_back(
            Recorded{kind, false, filled, colour, x1, y1, x2, y2, 0.0, 0, 0});
    }

    UserScale scale_;
    std::vector<Recorded> recorded_;
    std::string texts_;
    mutable std::vector<DrawCommand> commands_;
    mutable bool commands_current_ = true;
    // The surface's initial font and foreground colour: the platform's defaults.
    double font_size_ = 8.25;
    bool bold_ = false;
    Rgb fore_ = 0;
};

}  // namespace tillora
