// The picture table of the current compartment: one row per BBCH code, one column per crop,
// each row closed by the field "e".
#include "tables/load_memo.h"
#include "tables/loaders.h"
#include "tables/text_reading.h"

namespace tillora {

namespace {
constexpr std::size_t kCap = 255;  // characters read behind the first TAB of a line

// The whole picture table as a load left it: it depends on the file's bytes alone.
LoadMemo<decltype(ScenarioTables::Bild_Nummer)>& remembered_loads() {
    static LoadMemo<decltype(ScenarioTables::Bild_Nummer)> memo;
    return memo;
}
}  // namespace

void lade_Picture_tab(const ProcessValues& pv, ScenarioTables& t) {
    t.Bild_Nummer.fill(-1);
    const std::string& tag = pv.Kompartiment_Kennung.at(pv.Kompartiment_Index);
    LineReader lines = open_lines(pv.Programmpfad, "picture" + tag.substr(0, 3) + ".tab");
    // The same bytes as at a load before give the same table.
    const std::string situation = tag + lines.name();
    if (const auto* known = remembered_loads().find(situation, lines.bytes())) {
        t.Bild_Nummer = *known;
        return;
    }
    lines.skip_line();
    for (int code = 0; code <= 99; ++code) {
        FieldReader f(lines, kCap);
        placed(f, [&] {
            int crop = 0;
            f.advance();  // past the caption; a rest without a TAB stays as it is
            while (f.rest() != "e") {
                if (!f.rest_has_tab())
                    f.fault("the row does not end with the field \"e\"; found " + found_text(f.rest()));
                const std::string_view field = f.take_view();
                auto& entry = t.Bild_Nummer(crop, code);  // a 102nd crop column has no place
                if (!field.empty()) entry = to_int16(leading_number(field));
                f.advance();
                ++crop;
            }
        });
    }
    remembered_loads().remember(situation, lines.bytes(), [&] { return t.Bild_Nummer; });
}

}  // namespace tillora
