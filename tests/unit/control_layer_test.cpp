// The two rules the whole window relies on: a selection in code runs the handler at once and
// nested; selecting the position already selected, clearing and adding run nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/drawing_surface.h"
#include "platform/fault.h"
#include "support/test_support.h"

namespace tillora {
namespace {

// The handler runs inside select, so the nested select of inner runs inner's handler and returns
// before "outer leave" is logged, all before outer.select(1) returns.
TEST(ControlLayer, SelectionInCodeRunsTheHandlerAtOnceAndNested) {
    List outer("outer"), inner("inner");
    std::vector<std::string> log;
    for (const char* e : {"a", "b", "c"}) outer.add(e), inner.add(e);
    inner.on_click = [&] { log.push_back("inner " + inner.text()); };
    outer.on_click = [&] {
        log.push_back("outer enter " + outer.text());
        inner.select(outer.selected());  // nested: finishes before this line returns
        log.push_back("outer leave");
    };
    outer.select(1);
    log.push_back("after");
    EXPECT_EQ(log, (std::vector<std::string>{"outer enter b", "inner b", "outer leave", "after"}));
}

TEST(ControlLayer, SameSelectionClearAndAddRunNothing) {
    List list("list");
    int runs = 0;
    list.on_click = [&] { ++runs; };
    list.add("x");
    list.add("y");
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(list.selected(), -1);
    EXPECT_EQ(list.text(), "");
    list.select(0);
    EXPECT_EQ(runs, 1);
    list.select(0);  // already selected
    EXPECT_EQ(runs, 1);
    // Clearing drops the selection to -1 without running the handler.
    list.clear();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(list.selected(), -1);
    EXPECT_EQ(list.count(), 0);
    list.add("z");
    list.select(0);  // position 0 again, but the list was emptied: a change
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(list.text(), "z");
}

// Each position outside 0..count-1 throws a Fault whose message names both the list and the
// position.
TEST(ControlLayer, PositionOutsideTheListIsAFaultNamingIt) {
    List list("Kultur(0)");
    list.add("only");
    for (int bad : {-1, 1, 7}) {
        try {
            list.select(bad);
            FAIL() << "no fault for position " << bad;
        } catch (const Fault& f) {
            EXPECT_NE(std::string(f.what()).find("Kultur(0)"), std::string::npos) << f.what();
            EXPECT_NE(std::string(f.what()).find(std::to_string(bad)), std::string::npos);
        }
    }
    // The failed selections changed nothing: the list still has none.
    EXPECT_EQ(list.selected(), -1);
}

TEST(ControlLayer, TextBoxRunsItsChangeHandlerOnlyWhenTheTextDiffers) {
    TextBox box("Nom_Rate", "0");
    std::vector<std::string> seen;
    box.on_change = [&] { seen.push_back(box.text()); };
    // Setting the text it already holds runs nothing, so "1.5" set twice is seen once, and the
    // change to the empty text counts.
    box.set_text("0");
    box.set_text("1.5");
    box.set_text("1.5");
    box.set_text("");
    EXPECT_EQ(seen, (std::vector<std::string>{"1.5", ""}));
}

TEST(ControlLayer, LabelTakesEveryNewCaptionAndTellsOnlyOfChanges) {
    Label label("L_Julian", "");
    std::vector<std::string> seen;
    label.on_changed = [&] { seen.push_back(label.caption()); };
    // A caption long and with CR LF inside, to show it is taken as it stands.
    const std::string long_caption = "Creating file for Kremsmunster!\r\n5";
    for (std::string_view c : std::initializer_list<std::string_view>{
             "123", "123", "-45", "7", "", "01.05.2001", "02.05.2001", long_caption, "12"})
        label.set_caption(c);
    // A view of the caption itself: its end, then its start.
    label.set_caption(std::string_view(label.caption()).substr(1));
    label.set_caption("Hamburg");
    // The view again points into the caption being replaced; the expected "2" and "Ham" show the
    // new caption comes out whole.
    label.set_caption(std::string_view(label.caption()).substr(0, 3));
    EXPECT_EQ(seen, (std::vector<std::string>{"123", "-45", "7", "", "01.05.2001", "02.05.2001",
                                              long_caption, "12", "2", "Hamburg", "Ham"}));
}

TEST(ControlLayer, OptionGroupAndStacking) {
    OptionButton a("a", "A"), b("b", "B");
    // Each button holds the whole group, so marking b unmarks a; marking runs no click handler.
    a.group = b.group = {&a, &b};
    int clicks = 0;
    a.on_click = b.on_click = [&] { ++clicks; };
    a.set_value(true);
    b.set_value(true);
    EXPECT_FALSE(a.value());
    EXPECT_TRUE(b.value());
    EXPECT_EQ(clicks, 0);  // marking runs no handler

    Stacking s;
    // bring_to_front moves a name to the top; front_of gives, of the names asked, the one highest,
    // and order holds each name once, so four calls leave three.
    for (const char* n : {"p0", "p1", "Leer"}) s.bring_to_front(n);
    EXPECT_EQ(s.front_of({"p0", "p1", "Leer"}), "Leer");
    s.bring_to_front("p0");
    EXPECT_EQ(s.front_of({"p0", "p1", "Leer"}), "p0");
    EXPECT_TRUE(s.is_above("p0", "Leer"));
    EXPECT_EQ(s.order().size(), 3u);
}

TEST(ControlLayer, DrawingSurfaceKeepsTheStateOfEachCommand) {
    DrawingSurface d("Diagramm");
    // Scale, font size and colour record no command of their own; each drawing command keeps the
    // state current when it was made: the text red at size 10, the line black after the change,
    // the filled box its own colour 9, blue, rather than the fore colour.
    d.set_scale(99, 6, 113, -1);
    d.set_font_size(10);
    d.set_fore_colour(palette_colour(12));
    d.text(1, 2, " 105");
    d.set_fore_colour(palette_colour(0));
    d.line(0, 0, 1, 1);
    d.filled_box(0, 0, 1, 1, palette_colour(9));
    ASSERT_EQ(d.commands().size(), 3u);
    EXPECT_EQ(d.commands()[0].colour, rgb(255, 0, 0));
    EXPECT_EQ(d.commands()[0].font_size, 10);
    EXPECT_EQ(d.commands()[1].colour, rgb(0, 0, 0));
    EXPECT_EQ(d.commands()[2].colour, rgb(0, 0, 255));
    EXPECT_EQ(d.scale().bottom, -1);
    d.clear();
    EXPECT_TRUE(d.commands().empty());
}

}  // namespace
}  // namespace tillora
