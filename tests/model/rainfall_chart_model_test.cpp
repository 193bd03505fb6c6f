// The rainfall chart drawn from the real climate loader's statistics: the window of days around
// the date shown, the axis top, the labels and the bars.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "chain_window.h"

namespace tillora {
namespace {

using test::ChainWindow;
using Strings = std::vector<std::string>;

// Mean rainfall in mm by day of the year at Hamburg (location code "H"); every other day is dry.
std::map<int, double> hamburg_rain() {
    std::map<int, double> rain{{104, 12.4}, {10, 31}, {365, 5}};
    for (int d = 1; d <= 8; ++d) rain[d] = 0.5 * d;
    return rain;
}

// One climate file of the twenty carries the rain; the mean divides by twenty, the file holds
// centimetres: a mean of m mm is 2 m in the file.
void write_hamburg_rain(const std::string& folder) {
    const std::map<int, double> rain = hamburg_rain();
    std::string body = "date     rain_cm\r\n";
    for (int d = 1; d <= 365; ++d) {
        char line[64];
        std::snprintf(line, sizeof line, "%-9d%9.3f\r\n", d, rain.count(d) ? 2 * rain.at(d) : 0.0);
        body += line;
    }
    test::write_file(folder + "/climate files/H_07.cli", body);
}

struct Chart : ::testing::Test {
    ChainWindow cw{"chain_crop_a", "/OFFLINE", write_hamburg_rain};
    DrawingSurface& g = cw.w.Diagramm;

    void SetUp() override { cw.w.Command1_Click(); }

    // Draws the chart for a date as the location handler's rainfall step does.
    void draw_for(const std::string& date) {
        cw.w.L_abs_Datum.set_caption(date);
        cw.w.Szenario_Click(0);
    }
    std::vector<const DrawCommand*> texts() const {
        std::vector<const DrawCommand*> out;
        for (const DrawCommand& c : g.commands())
            if (c.kind == DrawCommand::Kind::Text) out.push_back(&c);
        return out;
    }
};

TEST_F(Chart, WindowsAxisTopsAndLabels) {
    const struct {
        const char* date;
        double x_min, x_max, top;
        int red_day;  // the date's own day in the window
        Strings y_labels;
    } cases[] = {
        {"15.04.2001", 101, 111, 20, 105, {"0", "5", "10", "15", "20"}},
        {"02.01.2002", 363, 373, 5, 367, {"0", "1", "2", "3", "4", "5"}},
        {"05.01.2001", 1, 11, 40, 5, {"0", "10", "20", "30", "40"}},
        {"31.12.2001", 361, 371, 5, 365, {"0", "1", "2", "3", "4", "5"}},
        {"15.06.2001", 162, 172, 5, 166, {"0", "1", "2", "3", "4", "5"}},
    };
    const std::map<int, double> rain = hamburg_rain();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        const long events = cw.host.events_processed;
        draw_for(c.date);
        EXPECT_TRUE(g.visible());
        EXPECT_EQ(cw.host.pointer, Pointer::Default);
        EXPECT_GT(cw.host.events_processed, events);
        EXPECT_EQ(cw.w.Grafik_x_min, c.x_min);
        EXPECT_EQ(cw.w.Grafik_x_max, c.x_max);
        EXPECT_EQ(cw.w.Grafik_y_max, c.top);
        const double Y = c.top;
        EXPECT_EQ(g.scale().left, c.x_min - 2);
        EXPECT_EQ(g.scale().right, c.x_max + 2);
        EXPECT_DOUBLE_EQ(g.scale().top, 1.2 * Y);
        EXPECT_DOUBLE_EQ(g.scale().bottom, -0.2 * Y);

        const std::vector<const DrawCommand*> t = texts();
        ASSERT_EQ(t.size(), 2 + 6 + c.y_labels.size());
        EXPECT_EQ(t[0]->text, "Average weather conditions during application (mm)");
        EXPECT_EQ(t[0]->x1, c.x_min - 1);
        EXPECT_DOUBLE_EQ(t[0]->y1, 1.2 * Y);
        EXPECT_EQ(t[1]->text, "[d]");
        EXPECT_EQ(t[1]->x1, c.x_max + 1);
        EXPECT_EQ(t[1]->y1, 0);
        for (int i = 0; i < 6; ++i) {  // the six day labels
            const DrawCommand& l = *t[2 + i];
            const int day = static_cast<int>(c.x_min) + 2 * i;
            EXPECT_EQ(l.text, " " + std::to_string(day));
            EXPECT_EQ(l.x1, day - 0.5);
            EXPECT_DOUBLE_EQ(l.y1, -Y / 20);
            EXPECT_EQ(l.font_size, 10);
            EXPECT_FALSE(l.bold);
            EXPECT_EQ(l.colour, palette_colour(day == c.red_day ? 12 : 0)) << l.text;
        }
        for (std::size_t i = 0; i < c.y_labels.size(); ++i) {
            const DrawCommand& l = *t[8 + i];
            EXPECT_EQ(l.text, c.y_labels[i]);
            EXPECT_EQ(l.x1, c.x_min - 1);
            EXPECT_DOUBLE_EQ(l.y1, 1.05 * std::stod(c.y_labels[i]));
            EXPECT_EQ(l.font_size, 9.75);
            EXPECT_EQ(l.colour, palette_colour(0));
        }

        // The axes, a tick below each labelled day, a tick below every day, a tick left of each
        // y label, in drawing order.
        std::vector<std::vector<double>> want_lines = {{c.x_min, 0, c.x_max, 0},
                                                       {c.x_min, 0, c.x_min, Y}};
        for (double d = c.x_min; d <= c.x_max; d += 2) want_lines.push_back({d, 0, d, -Y / 30});
        for (double d = c.x_min; d <= c.x_max; ++d) want_lines.push_back({d, 0, d, -Y / 30});
        for (const std::string& v : c.y_labels)
            want_lines.push_back({c.x_min, std::stod(v), c.x_min - 0.2, std::stod(v)});
        std::vector<std::vector<double>> lines;
        for (const DrawCommand& d : g.commands())
            if (d.kind == DrawCommand::Kind::Line) lines.push_back({d.x1, d.y1, d.x2, d.y2});
        ASSERT_EQ(lines.size(), want_lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i)
            for (std::size_t k = 0; k < 4; ++k)
                EXPECT_NEAR(lines[i][k], want_lines[i][k], 1e-9) << "line " << i;

        std::vector<const DrawCommand*> bars;
        for (const DrawCommand& d : g.commands())
            if (d.kind == DrawCommand::Kind::Box) bars.push_back(&d);
        ASSERT_EQ(bars.size(), 11u);
        for (int i = 0; i < 11; ++i) {
            const int day = static_cast<int>(c.x_min) + i;
            const int of_year = day > 365 ? day - 365 : day;  // 366..375 are 1..10 again
            EXPECT_DOUBLE_EQ(bars[i]->x1, day - 0.2);
            EXPECT_DOUBLE_EQ(bars[i]->x2, day + 0.2);
            EXPECT_EQ(bars[i]->y1, 0);
            EXPECT_NEAR(bars[i]->y2, rain.count(of_year) ? rain.at(of_year) : 0.0, 1e-9)
                << "day " << day;
            EXPECT_EQ(bars[i]->colour, palette_colour(9));
            EXPECT_TRUE(bars[i]->filled);
        }
        // After the first drawing the title keeps the font of the last y-axis label, in black.
        EXPECT_EQ(t[0]->font_size, 9.75);
        EXPECT_EQ(t[0]->colour, palette_colour(0));
    }
}

// A chart hands the font of its last y-axis label on to the next chart's title. Rain of 100 000 mm
// gives labels of six characters, in 8 pt.
TEST(ChartFont, TheLastLabelsFontIsTheNextTitles) {
    ChainWindow cw{"chain_crop_a", "/OFFLINE",
                   [](const std::string& folder) {
        std::string body = "date     rain_cm\r\n";
        for (int d = 1; d <= 365; ++d) {
            char line[64];
            std::snprintf(line, sizeof line, "%-9d%9.3f\r\n", d, d == 200 ? 200000.0 : 0.0);
            body += line;
        }
        test::write_file(folder + "/climate files/H_07.cli", body);
                   }};
    cw.w.Command1_Click();
    for (const char* date : {"19.07.2001", "15.04.2001"}) {
        cw.w.L_abs_Datum.set_caption(date);
        cw.w.Szenario_Click(0);
        if (std::string(date) == "19.07.2001") {
            EXPECT_EQ(cw.w.Diagramm.font_size(), 8);
        }
    }
    const DrawCommand& title = cw.w.Diagramm.commands().front();
    EXPECT_EQ(title.text, "Average weather conditions during application (mm)");
    EXPECT_EQ(title.font_size, 8);
    EXPECT_EQ(cw.w.Diagramm.font_size(), 9.75);
}

TEST_F(Chart, HiddenWithoutADateOrInSurfaceWater) {
    draw_for("15.04.2001");
    ASSERT_TRUE(g.visible());
    const std::size_t drawn = g.commands().size();

    // An empty date field leaves the chart as it is.
    draw_for("");
    EXPECT_TRUE(g.visible());
    EXPECT_EQ(g.commands().size(), drawn);

    for (const char* date : {"", "L_Datum"}) {
        cw.w.L_abs_Datum.set_caption(date);
        g.set_visible(true);
        cw.w.Grafik_erstellen();
        EXPECT_FALSE(g.visible()) << date;
        EXPECT_EQ(cw.host.pointer, Pointer::Default);
    }

    cw.w.L_abs_Datum.set_caption("15.04.2001");
    g.set_visible(true);
    cw.w.Compartment[1].set_value(true);
    cw.w.Grafik_erstellen();
    EXPECT_FALSE(g.visible());
}

TEST_F(Chart, DaysOutsideTheRainfallSeriesGetNoBar) {
    // A date extrapolated far back: its window lies wholly below the series, one that reaches
    // past day 375 partly outside.
    const struct {
        const char* date;
        std::size_t bars;
    } cases[] = {{"-511.01.2001", 0}, {"-369.01.2001", 3}};  // days 0, 1 and 2 lie in it
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        draw_for(c.date);
        EXPECT_TRUE(g.visible());
        std::size_t bars = 0;
        for (const DrawCommand& d : g.commands()) bars += d.kind == DrawCommand::Kind::Box;
        EXPECT_EQ(bars, c.bars);
        EXPECT_EQ(cw.w.Grafik_y_max, 5);
        EXPECT_EQ(cw.host.pointer, Pointer::Default);
    }
}

TEST(ChartOfARun, IsNeverDrawn) {
    // A run shows no window: the chart is neither drawn nor its days read.
    ChainWindow cw{"chain_crop_a", "/G /nowhere", write_hamburg_rain};
    cw.w.L_abs_Datum.set_caption("-511.01.2001");
    cw.w.Szenario_Click(0);
    cw.w.Grafik_erstellen();
    EXPECT_TRUE(cw.w.Diagramm.commands().empty());
    EXPECT_EQ(cw.w.Grafik_x_min, 0);
}

TEST_F(Chart, AFaultWhileDrawingLeavesTheDefaultPointer) {
    cw.w.L_abs_Datum.set_caption("01.15.2001");  // month 15
    EXPECT_THROW(cw.w.Grafik_erstellen(), Fault);
    EXPECT_EQ(cw.host.pointer, Pointer::Default);
}

TEST_F(Chart, EveryEstimateRedrawsIt) {
    cw.choose_code("30");  // 21.05.2001
    EXPECT_TRUE(g.visible());
    EXPECT_EQ(cw.w.Grafik_x_min, 137);
    cw.choose_code("90");  // 10.08.2001
    EXPECT_EQ(cw.w.Grafik_x_min, 218);
    EXPECT_EQ(cw.w.Grafik_x_max, 228);
}

}  // namespace
}  // namespace tillora
