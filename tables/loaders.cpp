#include "tables/loaders.h"

#include "platform/fault.h"

namespace tillora {

const StageDateTable& load_stage_date_table(const ProcessValues& pv, ScenarioTables& t,
                                            TableCache& cache, const std::string& location_name,
                                            int loc) {
    const int c = pv.Kompartiment_Index;
    LineReader lines = open_lines(pv.Programmpfad,
                                  "BBCH" + pv.Kompartiment_Kennung.at(c) + location_name + ".tab");
    const StageDateTable& table = cache.stage_dates.value_of(
        lines.name(), lines.bytes(), [&] { return parse_stage_date_table(lines); });
    write_stage_date_table(table, t, c, loc);
    return table;
}

void lade_moegliche_BBCH_Stadien_und_crop_interception(const ProcessValues& pv, ScenarioTables& t,
                                                       TableCache& cache, int ityp) {
    if (ityp < 0 || ityp > 1)
        throw Fault("compartment index " + std::to_string(ityp) + " does not exist");
    const std::string& tag = pv.Kompartiment_Kennung[static_cast<std::size_t>(ityp)];
    // The surface-water layout has the crop and planting numbers in front.
    const bool surface_water = tag == "_SW_";
    LineReader lines = open_lines(pv.Programmpfad, "crop" + tag + "Interception.Tab");
    const InterceptionTable& table =
        cache.interception.value_of((surface_water ? "SW " : "GW ") + lines.name(), lines.bytes(),
                                    [&] { return parse_interception_table(lines, surface_water); });
    write_interception_table(table, t, ityp);
    lade_Picture_tab(pv, t, cache);
}

void lade_Picture_tab(const ProcessValues& pv, ScenarioTables& t, TableCache& cache) {
    const std::string& tag = pv.Kompartiment_Kennung.at(pv.Kompartiment_Index);
    LineReader lines = open_lines(pv.Programmpfad, "picture" + tag.substr(0, 3) + ".tab");
    write_picture_table(cache.pictures.value_of(lines.name(), lines.bytes(),
                                                [&] { return parse_picture_table(lines); }),
                        t);
}

}  // namespace tillora
