// The stage-date table of one location: stage names and opening codes from the header, the
// stage-date texts and hibernation flags of every crop row, and the crop list while the file
// that follows "Chateaudun" or "D1" in name order is read.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "tables/load_memo.h"
#include "tables/loaders.h"
#include "tables/text_reading.h"

namespace tillora {

namespace {

constexpr std::size_t kCap = 255;  // characters read behind the first TAB of a line

// Stores a stage-date text as it is kept: "not def." and "" mean the stage is not defined; a
// one-digit day gets its leading "0"; anything else stays as it is.
void store_date(std::string& stored, std::string_view field) {
    if (field == "not def." || field.empty()) {
        stored.clear();
    } else if (field.find('.') == 1) {
        stored.assign(1, '0');
        stored.append(field);
    } else {
        stored.assign(field);
    }
}

// The number of crop rows that N announces: its whole part, none for 0 or less. Past crop index
// 1000 the table's bound stops the load anyway, so a larger N needs no more than 1002 turns.
long crop_rows(double n) {
    if (!(n >= 1.0)) return 0;
    return n > 1002.0 ? 1002 : static_cast<long>(std::trunc(n));
}

// What a load of one stage-date table writes: the stage names and opening codes, and for every
// crop row its name (when the crop list is filled), stage-date texts and hibernation flag.
struct StageDateLoad {
    std::array<std::string, 11> Stadium_Name;
    std::array<std::int16_t, 11> Stadium_Kode{};
    struct Row {
        std::string crop;
        std::array<std::string, 11> Stadium_Datum;
        std::uint8_t Kultur_Merker = 0;
    };
    std::vector<Row> rows;
};

LoadMemo<StageDateLoad>& remembered_loads() {
    static LoadMemo<StageDateLoad> memo;
    return memo;
}

// Reads the file into the tables (and the crop list when `fill_crops`); gives the crop rows read.
long read_table(LineReader& lines, ScenarioTables& t, int c, int loc, bool fill_crops,
                CompartmentLists lists) {
    {  // line 1: the stage names
        FieldReader f(lines, kCap);
        for (int col = 0; col <= 9; ++col) {
            f.advance();
            t.Stadium_Name(col) = f.take();
        }
        f.advance();
        t.Stadium_Name(10) = f.rest_has_tab() ? f.take_view() : f.rest();
    }
    {  // line 2: the opening codes; the last one from the whole rest of the line
        FieldReader f(lines, kCap);
        placed(f, [&] {
            for (int col = 0; col <= 9; ++col) {
                f.advance();
                t.Stadium_Kode(col) = to_int16(leading_number(f.take_view()));
            }
            f.advance();
            t.Stadium_Kode(10) = to_int16(leading_number(f.rest()));
        });
    }
    long rows = 0;
    {  // line 3: the number of crop rows
        FieldReader f(lines, kCap);
        rows = crop_rows(leading_number(f.take_view()));
    }
    for (long crop = 0; crop < rows; ++crop) {
        FieldReader f(lines, kCap);
        placed(f, [&] {
            if (fill_crops) lists.Kultur.add(f.take());
            for (int col = 0; col <= 10; ++col) {
                f.advance();
                const std::string_view date = f.take_view();
                store_date(t.Stadium_Datum(c, loc, crop, col), date);
            }
            f.advance();
            t.Kultur_Merker(c, loc, crop) = to_uint8(leading_number(f.rest()));
        });
    }
    return rows;
}

StageDateLoad written_by_load(const ScenarioTables& t, int c, int loc, long rows,
                              bool fill_crops, const List& crops) {
    StageDateLoad load;
    for (int col = 0; col <= 10; ++col) {
        load.Stadium_Name[static_cast<std::size_t>(col)] = t.Stadium_Name(col);
        load.Stadium_Kode[static_cast<std::size_t>(col)] = t.Stadium_Kode(col);
    }
    load.rows.reserve(static_cast<std::size_t>(rows));
    for (long crop = 0; crop < rows; ++crop) {
        StageDateLoad::Row row;
        if (fill_crops) row.crop = crops.entry(static_cast<int>(crop));
        for (int col = 0; col <= 10; ++col)
            row.Stadium_Datum[static_cast<std::size_t>(col)] = t.Stadium_Datum(c, loc, crop, col);
        row.Kultur_Merker = t.Kultur_Merker(c, loc, crop);
        load.rows.push_back(std::move(row));
    }
    return load;
}

void write_load(const StageDateLoad& load, ScenarioTables& t, int c, int loc, bool fill_crops,
                CompartmentLists lists) {
    for (int col = 0; col <= 10; ++col) {
        t.Stadium_Name(col) = load.Stadium_Name[static_cast<std::size_t>(col)];
        t.Stadium_Kode(col) = load.Stadium_Kode[static_cast<std::size_t>(col)];
    }
    long crop = 0;
    for (const StageDateLoad::Row& row : load.rows) {
        if (fill_crops) lists.Kultur.add(row.crop);
        // A reload mostly finds the texts it writes already there.
        const std::span<std::string> dates = t.Stadium_Datum.row(c, loc, crop);
        for (std::size_t col = 0; col < dates.size(); ++col)
            if (dates[col] != row.Stadium_Datum[col]) dates[col] = row.Stadium_Datum[col];
        t.Kultur_Merker(c, loc, crop) = row.Kultur_Merker;
        ++crop;
    }
}

}  // namespace

void lade_BBCH_txt(const ProcessValues& pv, ScenarioTables& t, const std::string& location_name,
                   CompartmentLists lists) {
    const int c = pv.Kompartiment_Index;
    const int loc = lists.Standort.count() - 1;
    LineReader lines = open_lines(
        pv.Programmpfad, "BBCH" + pv.Kompartiment_Kennung.at(c) + location_name + ".tab");

    // The entry selected now is the location read before this one (none for the first file).
    const std::string selected = lists.Standort.text();
    const bool fill_crops = selected == "D1" || selected == "Chateaudun";
    if (fill_crops) {
        lists.BBCH_Stadium.clear();
        lists.Kultur.clear();
    }

    // The same bytes read at the same place as at a load before write the same values.
    const std::string situation = std::to_string(c) + " " + std::to_string(loc) +
                                  (fill_crops ? " crops " : " ") + lines.name();
    if (const StageDateLoad* known = remembered_loads().find(situation, lines.bytes())) {
        write_load(*known, t, c, loc, fill_crops, lists);
        return;
    }
    const long rows = read_table(lines, t, c, loc, fill_crops, lists);
    remembered_loads().remember(situation, lines.bytes(), [&] {
        return written_by_load(t, c, loc, rows, fill_crops, lists.Kultur);
    });
}

}  // namespace tillora
