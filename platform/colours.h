#pragma once
// Colours as the windows use them: RGB values, and the system's colours for window text and
// window background, which a view maps to its own.
#include <cstdint>

namespace tillora {

// An RGB colour as 0x00RRGGBB.
using Rgb = std::uint32_t;
constexpr Rgb rgb(int r, int g, int b) { return static_cast<Rgb>((r << 16) | (g << 8) | b); }
constexpr Rgb kBlue = rgb(0, 0, 255);
constexpr Rgb kMagenta = rgb(255, 0, 255);
constexpr Rgb kRed = rgb(255, 0, 0);
constexpr Rgb kYellow = rgb(255, 255, 0);
constexpr Rgb kWhite = rgb(255, 255, 255);
// The system's colours for window text and window background: the view maps them.
constexpr Rgb kWindowText = 0x80000008u;
constexpr Rgb kWindowBackground = 0x80000005u;
constexpr bool is_system_colour(Rgb c) { return (c & 0x80000000u) != 0; }

}  // namespace tillora
