#include "tables/loaders.h"

#include "platform/fault.h"

namespace tillora {

const StageDateTable& load_stage_date_table(const ProcessValues& pv, ScenarioTables& t,
                                            TableCache& cache, const std::string& location_name,
                                            int loc) {
    const int c = pv.Kompartiment_Index;
    LineReader lines = open_lines(pv.Programmpfad,
                                  "BBCH" + pv.Kompartiment_Kennung.at(c) + location_name + ".tab");
    const Parsed<StageDateTable> parsed = cache.stage_dates.parsed(
        lines.name(), lines.bytes(), [&] { return parse_stage_date_table(lines); });
    write_stage_names_and_codes(parsed.value, t);
    // A location index past the tables' bounds is the write's fault to place.
    if (c < 0 || c > 1 || loc < 0 || loc >= kLocations) {
        write_stage_dates(parsed.value, t, c, loc);
        return parsed.value;
    }
    write_unless_held(
        cache.stage_dates_held[static_cast<std::size_t>(c)][static_cast<std::size_t>(loc)],
        parsed.stamp, [&] { write_stage_dates(parsed.value, t, c, loc); });
    return parsed.value;
}

void lade_moegliche_BBCH_Stadien_und_crop_interception(const ProcessValues& pv, ScenarioTables& t,
                                                       TableCache& cache, int ityp) {
    if (ityp < 0 || ityp > 1)
        throw Fault("compartment index " + std::to_string(ityp) + " does not exist");
    const std::string& tag = pv.Kompartiment_Kennung[static_cast<std::size_t>(ityp)];
    // The surface-water layout has the crop and planting numbers in front.
    const bool surface_water = tag == "_SW_";
    LineReader lines = open_lines(pv.Programmpfad, "crop" + tag + "Interception.Tab");
    const Parsed<InterceptionTable> parsed =
        cache.interception.parsed((surface_water ? "SW " : "GW ") + lines.name(), lines.bytes(),
                                  [&] { return parse_interception_table(lines, surface_water); });
    // The crop count and the export data are written every time; the percentages and the
    // possible codes where their places do not hold this table's already.
    std::uint64_t& interception_held = cache.interception_held[static_cast<std::size_t>(ityp)];
    const InterceptionParts parts{interception_held != parsed.stamp,
                                  cache.possible_codes_held != parsed.stamp};
    // Known again only once the whole table is written.
    if (parts.interception) interception_held = 0;
    if (parts.possible_codes) cache.possible_codes_held = 0;
    write_interception_table(parsed.value, t, ityp, parts);
    interception_held = cache.possible_codes_held = parsed.stamp;
    lade_Picture_tab(pv, t, cache);
}

void lade_Picture_tab(const ProcessValues& pv, ScenarioTables& t, TableCache& cache) {
    const std::string& tag = pv.Kompartiment_Kennung.at(pv.Kompartiment_Index);
    LineReader lines = open_lines(pv.Programmpfad, "picture" + tag.substr(0, 3) + ".tab");
    const Parsed<PictureTable> parsed = cache.pictures.parsed(
        lines.name(), lines.bytes(), [&] { return parse_picture_table(lines); });
    write_unless_held(cache.pictures_held, parsed.stamp,
                      [&] { write_picture_table(parsed.value, t); });
}

}  // namespace tillora
