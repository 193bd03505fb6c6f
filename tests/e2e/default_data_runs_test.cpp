// The shipped default data, run by the built program: every crop at every location where it is
// grown answers every code it lists in a batch run, and both exports complete and date exactly
// the crops that the tables grow.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "program_folder.h"
#include "test_support.h"

namespace tillora::test {
namespace {

namespace fs = std::filesystem;

const std::string kData = std::string(TILLORA_SOURCE_DIR) + "/data";

std::vector<std::string> split(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(separator, from)) != std::string::npos;
         from = at + separator.size())
        parts.push_back(text.substr(from, at - from));
    parts.push_back(text.substr(from));
    return parts;
}

// The lines of a file whose lines end in CR LF.
std::vector<std::string> lines_of(const std::string& path) {
    std::vector<std::string> lines = split(read_file_bytes(path), "\r\n");
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

struct Crop {
    std::string name;
    std::vector<int> codes;          // the codes it lists (its possible codes)
    std::set<std::string> grown_at;  // the locations where it has a dated stage
};

// One compartment of the shipped tables, read from the files themselves: the locations (its
// stage-date tables in name order, as the program lists them) and the crops in row order.
struct Compartment {
    int number;       // 1 groundwater, 2 surface water, as bbch.in names them
    std::string tag;  // "_GW_" or "_SW_"
    std::vector<std::string> locations;
    std::vector<Crop> crops;
};

Compartment read_compartment(int number, const std::string& tag) {
    Compartment c{number, tag, {}, {}};
    const std::vector<std::string> interception =
        lines_of(kData + "/crop" + tag + "Interception.Tab");
    const int n = std::stoi(interception.at(0));
    const std::size_t lead = tag == "_SW_" ? 3 : 2;  // the fields before the 100 codes
    for (int k = 0; k < n; ++k) {
        // The possible-stage half follows the N interception rows and its heading.
        const std::vector<std::string> fields = split(interception.at(n + 4 + k), "\t");
        Crop crop{fields.at(lead - 1), {}, {}};
        for (int code = 0; code < 100; ++code)
            if (fields.at(lead + code) == "1") crop.codes.push_back(code);
        c.crops.push_back(crop);
    }
    std::vector<std::string> tables;
    for (const auto& e : fs::directory_iterator(kData)) {
        const std::string name = e.path().filename();
        if (name.rfind("BBCH" + tag, 0) == 0 && name.ends_with(".tab")) tables.push_back(name);
    }
    std::sort(tables.begin(), tables.end());
    for (const std::string& table : tables) {
        const std::string location = table.substr(8, table.size() - 8 - 4);
        c.locations.push_back(location);
        const std::vector<std::string> rows = lines_of(kData + "/" + table);
        EXPECT_EQ(std::stoi(rows.at(2)), n) << table;
        for (int k = 0; k < n; ++k) {
            const std::vector<std::string> fields = split(rows.at(3 + k), "\t");
            EXPECT_EQ(fields.at(0), c.crops[k].name) << table;
            if (std::any_of(fields.begin() + 1, fields.begin() + 12,
                            [](const std::string& f) { return f != "not def."; }))
                c.crops[k].grown_at.insert(location);
        }
    }
    for (const std::string& location : c.locations)
        EXPECT_TRUE(std::any_of(c.crops.begin(), c.crops.end(),
                                [&](const Crop& crop) { return crop.grown_at.count(location); }))
            << location << " grows no crop";
    return c;
}

const std::vector<Compartment>& shipped() {
    static const std::vector<Compartment> compartments{read_compartment(1, "_GW_"),
                                                       read_compartment(2, "_SW_")};
    return compartments;
}

// A mismatch is reported with its line; after a few the rest are only counted.
struct Mismatches {
    int count = 0;
    void add(const std::string& what) {
        if (++count <= 5) ADD_FAILURE() << what;
    }
    ~Mismatches() { EXPECT_EQ(count, 0) << "mismatches in all"; }
};

TEST(ShippedData, EveryGrownCropAnswersEveryCodeItListsInABatchRun) {
    ProgramFolder p;
    p.use_default_data();
    std::vector<std::string> in{"Compartment\tLocation\tCrop\tBBCH\tRate"};
    std::vector<std::pair<std::string, std::string>> asked;  // location and crop of each request
    for (const Compartment& c : shipped())
        for (std::size_t loc = 0; loc < c.locations.size(); ++loc)
            for (std::size_t crop = 0; crop < c.crops.size(); ++crop) {
                if (!c.crops[crop].grown_at.count(c.locations[loc])) continue;
                for (int code : c.crops[crop].codes) {
                    in.push_back(std::to_string(c.number) + "\t" + std::to_string(loc + 1) + "\t" +
                                 std::to_string(crop + 1) + "\t" + std::to_string(code) + "\t100");
                    asked.emplace_back(c.locations[loc], c.crops[crop].name);
                }
            }
    TempFolder run;
    write_file(run / "bbch.in", crlf(in));
    // Some fifteen thousand requests: a few seconds on a busy machine.
    RunOptions options;
    options.timeout_seconds = 100;
    const auto r = p.run({"/B", run.path()}, options);
    ASSERT_FALSE(r.hung);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::vector<std::string> out = lines_of(run / "bbch.out");
    ASSERT_EQ(out.size(), asked.size() + 2) << "two heading lines and one answer per request";
    Mismatches bad;
    for (std::size_t i = 0; i < asked.size(); ++i) {
        const std::vector<std::string> f = split(out[i + 2], "\t");
        // compartment, location, crop, requested and allocated code, rate, date, ...
        if (f.size() < 12 || f[1] != asked[i].first || f[2] != asked[i].second || f[6].size() != 10)
            bad.add("request " + std::to_string(i + 1) + " (" + in[i + 1] + "): " + out[i + 2]);
    }
}

TEST(ShippedData, TheExportsDateEveryGrownCropAtEveryCodeAndNoOtherCrop) {
    ProgramFolder p;
    p.use_default_data();
    const Compartment& gw = shipped()[0];
    const Compartment& sw = shipped()[1];
    Mismatches bad;

    TempFolder g;
    const auto rg = p.run({"/G", g.path()});
    ASSERT_FALSE(rg.hung);
    ASSERT_EQ(rg.status, 0) << rg.err;
    EXPECT_EQ(rg.err, "");
    ASSERT_EQ(names_in(g.path()).size(), gw.locations.size());
    for (const std::string& file : names_in(g.path())) {
        // location, crop, requested and allocated code, date, ...: every crop at every code
        std::map<std::string, std::pair<int, int>> rows_and_dated;
        const std::vector<std::string> lines = lines_of(g / file);
        for (std::size_t i = 2; i < lines.size(); ++i) {
            const std::vector<std::string> f = split(lines[i], "\t");
            auto& [rows, dated] = rows_and_dated[f.at(0) + "\t" + f.at(1)];
            ++rows;
            dated += f.at(4).empty() ? 0 : 1;
        }
        const std::string location = split(lines.at(2), "\t").at(0);
        EXPECT_EQ(file.rfind("BBCH_" + location + " (", 0), 0u) << file;
        for (const Crop& crop : gw.crops) {
            const auto [rows, dated] = rows_and_dated[location + "\t" + crop.name];
            const int expected = crop.grown_at.count(location) ? 100 : 0;
            if (rows != 100 || dated != expected)
                bad.add(file + ", " + crop.name + ": " + std::to_string(rows) + " rows, " +
                        std::to_string(dated) + " dated");
        }
    }

    TempFolder s;
    const auto rs = p.run({"/S", s.path()});
    ASSERT_FALSE(rs.hung);
    ASSERT_EQ(rs.status, 0) << rs.err;
    EXPECT_EQ(rs.err, "");
    // scenario, crop and planting number, crop, requested and allocated code, date, ...: the
    // grown crops only, each at every code
    std::map<std::pair<std::string, std::string>, int> dated;
    const std::vector<std::string> lines = lines_of(s / "SWASH_BBCH.out");
    for (std::size_t i = 2; i < lines.size(); ++i) {
        const std::vector<std::string> f = split(lines[i], "\t");
        if (f.at(6).size() == 10)
            ++dated[{f.at(0), f.at(3)}];
        else
            bad.add("SWASH_BBCH.out: " + lines[i]);
    }
    std::map<std::pair<std::string, std::string>, int> grown;
    for (const Crop& crop : sw.crops)
        for (const std::string& location : crop.grown_at) grown[{location, crop.name}] = 100;
    EXPECT_EQ(dated, grown);
}

}  // namespace
}  // namespace tillora::test
