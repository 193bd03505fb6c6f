#pragma once
// The main window `Tillora`: every control as a model object, the window-level state and the
// handlers. The window holds the program's whole state; views only mirror it.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "estimation/date_rule.h"
#include "mainwindow/rainfall_chart.h"
#include "platform/controls.h"
#include "platform/drawing_surface.h"
#include "platform/host.h"
#include "tables/loaders.h"
#include "tables/process_values.h"
#include "tables/scenario_tables.h"
#include "tables/text_reading.h"

namespace tillora {

constexpr int kPictureCount = 208;

// The number of a code-list entry, its text read as a number ("05" is 5). The list holds two
// digits, which are read at once; anything else is read as a leading number.
inline double code_number(std::string_view text) {
    if (text.size() == 2 && text[0] >= '0' && text[0] <= '9' && text[1] >= '0' && text[1] <= '9')
        return (text[0] - '0') * 10 + (text[1] - '0');
    return leading_number(text);
}

class Tillora {
public:
    explicit Tillora(Host& host);
    Tillora(const Tillora&) = delete;
    Tillora& operator=(const Tillora&) = delete;

    Host& host;
    ProcessValues pv;
    ScenarioTables t;
    // What the table files read so far said: a table read again with the same bytes is not
    // parsed again (every batch request reloads its compartment).
    TableCache parsed_tables;

    // ---- the window itself
    const std::string Caption = "Tillora";
    // Outer size in twips once the start screen's "OK" has set it (0 = the start size).
    int outer_width_twips = 0, outer_height_twips = 0;
    Stacking stacking;

    // ---- start screen
    Frame Picture1{"Picture1"};
    Button Command1{"Command1", "OK"};
    Label Hinweis2{"Hinweis2", "L_Datum", kBlue};
    Label Label6{"Label6", " Update in Progress   Please be patient       ", kRed};

    // ---- cover panel
    Frame Picture2{"Picture2"};
    Label Hinweis{"Hinweis", " Update in Progress  Please be patient       ", kRed};

    // ---- compartment choice and chart
    std::array<OptionButton, 2> Compartment{OptionButton{"Compartment(0)", "Groundwater"},
                                            OptionButton{"Compartment(1)", "Surface water"}};
    DrawingSurface Diagramm{"Diagramm"};

    // ---- the two compartment frames and their controls, indexed by compartment
    std::array<Frame, 2> Kompartimenttyp{Frame{"Kompartimenttyp(0)", "FOCUS Groundwater"},
                                         Frame{"Kompartimenttyp(1)", "FOCUS Surface water"}};
    std::array<List, 2> Standort{List{"Standort(0)"}, List{"Standort(1)"}};
    std::array<List, 2> Kultur{List{"Kultur(0)"}, List{"Kultur(1)"}};
    std::array<List, 2> BBCH_Stadium{List{"BBCH_Stadium(0)"}, List{"BBCH_Stadium(1)"}};
    std::array<List, 2> L_BBCH_Kode{List{"L_BBCH_Kode(0)"}, List{"L_BBCH_Kode(1)"}};
    std::array<Label, 2> Label1{Label{"Label1(0)", "BBCH-Code:"}, Label{"Label1(1)", "BBCH-Code:"}};
    // Label2(4c) date, (4c+1) emergence, (4c+2) Julian day, (4c+3) harvest.
    std::array<Label, 8> Label2{
        Label{"Label2(0)", "Suggested abs. application date:", kBlue},
        Label{"Label2(1)", "Suggested rel application date (emergence):", kBlue},
        Label{"Label2(2)", "Respective Julian day:", kBlue},
        Label{"Label2(3)", "Suggested rel application date (harvest):", kBlue},
        Label{"Label2(4)", "Suggested abs. application date:", kBlue},
        Label{"Label2(5)", "Suggested rel application date (emergence):", kBlue},
        Label{"Label2(6)", "Respective Julian day:", kBlue},
        Label{"Label2(7)", "Suggested rel application date (harvest):", kBlue}};
    std::array<Label, 2> Label3{Label{"Label3(0)", "Crop interception (%):", kWindowText},
                                Label{"Label3(1)", "Crop interception (%):", kBlue}};
    std::array<Label, 2> Label4{Label{"Label4(0)", "Nominal rate (g/ha):"},
                                Label{"Label4(1)", "Nominal rate (g/ha):"}};
    std::array<Label, 2> Label5{Label{"Label5(0)", "Actual rate (g/ha):", kBlue},
                                Label{"Label5(1)", "Actual rate (g/ha):", kBlue}};

    // ---- result fields, one set for both compartments
    Label L_abs_Datum{"L_abs_Datum", "L_Datum", kBlue};
    Frame Ergebnisse{"Ergebnisse"};
    Label L_rel_Datum_emergence{"L_rel_Datum_emergence", "L_Datum", kBlue};
    Label L_rel_Datum_harvest{"L_rel_Datum_harvest", "L_Datum", kBlue};
    Label L_Julian{"L_Julian", "L_Datum", kBlue};
    Label Interception{"Interception", "Interception"};
    TextBox Nom_Rate{"Nom_Rate", "0"};
    Label Rate{"Rate", "Rate", kBlue};

    // ---- picture stack and the rest
    Frame Leer{"Leer"};
    // The plant-picture areas: whether each takes mouse and keyboard input.
    std::array<bool, kPictureCount> Pflanze_enabled{};
    std::array<OptionButton, 2> Szenario{OptionButton{"Szenario(0)", "Average Rainfall"},
                                         OptionButton{"Szenario(1)", "Maximum Rainfall"}};
    Button Ende{"Ende", "Exit"};
    Button Menu{"Menu", "&Exit"};
    Button About{"About", "&About"};

    // ---- window-level state
    bool Bilder_aktiv = false;
    bool Auswahl_aktiv = true;
    std::int16_t Stadium_Spanne = 0;
    Table<std::int16_t, 2, 12> Stadien_mit_Datum{"Stadien_mit_Datum"};
    Table<std::int16_t, 2> Anzahl_Stadien_mit_Datum{"Anzahl_Stadien_mit_Datum"};
    Table<std::int16_t, kStageColumns> Listen_Spalte{"Listen_Spalte"};
    std::string letzter_Kode;
    std::int16_t vorheriger_Kode = 0;
    Table<double, 376> Niederschlag_Grafik{"Niederschlag_Grafik"};
    double Grafik_x_min = 0, Grafik_x_max = 0, Grafik_y_max = 0;

    // ---- handlers
    // Start-up; `command_line` is everything after the program's own name.
    void Form_Load(const std::string& command_line);
    void Command1_Click();
    void Hinweis2_Click();
    void Ende_Click();
    void About_Click();
    void L_abs_Datum_Click() {}
    void Label2_Click(int) {}
    void Compartment_Click(int index);
    void Standort_Click(int index);
    void Kultur_Click(int index);
    void BBCH_Stadium_Click(int index);
    void L_BBCH_Kode_Click(int index);
    void Nom_Rate_Change();
    void Szenario_Click(int index);

    // ---- procedures
    // Reads the stage-date table of `location_name`, the last entry of the current compartment's
    // location list, and refills the crop list while the file after "Chateaudun" or "D1" is read.
    void lade_BBCH_txt(const std::string& location_name);
    bool Makrostadium_existiert(int column);
    // What the date rule needs for `code` of the selected crop at the selected location.
    DateRuleInput date_rule_input(int code, const std::string& code_text);
    // What date_rule_input gathered of the tables and lists last, for a compartment, location
    // and crop: the same again until a table load or the crop handler may have changed it.
    struct GatheredInput {
        std::uint64_t generation = 0;  // input_generation when gathered; 0: nothing gathered
        int c = -1, loc = -1, crop = -1;
        DateRuleInput input;
    } gathered_input;
    // Counts the table loads and crop-handler runs, after which the dated stages, the dates and
    // the possible codes may be others.
    std::uint64_t input_generation = 1;
    void Bild_heraussuchen();
    void Grafik_erstellen();
    // The interception-and-rate update of the code handler and the rate handler.
    void update_interception_and_rate();
    // The interception and the nominal-rate text that the captions of Interception and Rate were
    // made from last: the same again makes the same captions, which they show already.
    struct RateInputs {
        bool set = false;
        double interception = 0;
        std::string nominal_rate_text;
    } shown_rate_inputs;

    // The name of picture area n in the stacking ("Pflanze(n)").
    static std::string picture_area(int n);
    // The area in front among Leer and the plant pictures.
    std::string picture_in_front() const;

    // Where start-up takes the program folder from; unset means the executable's folder.
    std::function<std::string()> program_folder;

    // Instrumentation for tests: when set, each handler of the selection chain calls it with its
    // own name on entry, before it tests anything.
    std::function<void(const char* handler)> on_handler_entry;

    int c() const { return pv.Kompartiment_Index; }

private:
    void wire_handlers();
    void entered(const char* handler) {
        if (on_handler_entry) on_handler_entry(handler);
    }
};

}  // namespace tillora
