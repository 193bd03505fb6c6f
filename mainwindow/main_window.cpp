/*
 * Builds the main window's model: the constructor sets each control's start state and the picture
 * stacking, then connects each control's click or change hook to its handler.
 */
#include "mainwindow/main_window.h"

#include "update/release_info.h"

namespace tillora {

Tillora::Tillora(Host& h) : host(h) {
    // Design-time state of the controls.
    Label6.set_visible(false);
    Hinweis.set_visible(false);
    Compartment[0].set_value(true);
    // Each option button of a pair holds the same two-member group.
    Compartment[0].group = {&Compartment[0], &Compartment[1]};
    Compartment[1].group = Compartment[0].group;
    Kompartimenttyp[1].set_visible(false);
    Szenario[0].set_visible(false);
    Szenario[1].set_visible(false);
    Szenario[0].group = {&Szenario[0], &Szenario[1]};
    Szenario[1].group = Szenario[0].group;
    Pflanze_enabled.fill(true);

    // Stacking when the window is created: the plant pictures, Leer above them, the cover
    // panel above every control but the start screen, the start screen above all.
    for (int n = 0; n < kPictureCount; ++n) stacking.bring_to_front(picture_area(n));
    stacking.bring_to_front("Leer");
    stacking.bring_to_front("Picture2");
    stacking.bring_to_front("Picture1");

    wire_handlers();
}

void Tillora::wire_handlers() {
    Command1.on_click = [this] { Command1_Click(); };
    Hinweis2.on_click = [this] { Hinweis2_Click(); };
    Ende.on_click = [this] { Ende_Click(); };
    About.on_click = [this] { About_Click(); };
    L_abs_Datum.on_click = [this] { L_abs_Datum_Click(); };
    // Each lambda captures its own index by value, so each control of an array reports its own
    // index.
    for (int i = 0; i < 8; ++i) Label2[i].on_click = [this, i] { Label2_Click(i); };
    for (int i = 0; i < 2; ++i) {
        Compartment[i].on_click = [this, i] { Compartment_Click(i); };
        Standort[i].on_click = [this, i] { Standort_Click(i); };
        Kultur[i].on_click = [this, i] { Kultur_Click(i); };
        BBCH_Stadium[i].on_click = [this, i] { BBCH_Stadium_Click(i); };
        L_BBCH_Kode[i].on_click = [this, i] { L_BBCH_Kode_Click(i); };
        Szenario[i].on_click = [this, i] { Szenario_Click(i); };
    }
    Nom_Rate.on_change = [this] { Nom_Rate_Change(); };
}

std::string Tillora::picture_area(int n) { return "Pflanze(" + std::to_string(n) + ")"; }

// Scans the stacking order from its end and returns the first name that is "Leer" or begins with
// "Pflanze("; an empty string when none is stacked.
std::string Tillora::picture_in_front() const {
    for (auto it = stacking.order().rbegin(); it != stacking.order().rend(); ++it)
        if (*it == "Leer" || it->rfind("Pflanze(", 0) == 0) return *it;
    return {};
}

void Tillora::Command1_Click() {
    Picture1.set_visible(false);
    outer_height_twips = 11175;
    outer_width_twips = 7795;
    stacking.bring_to_front("Leer");
    // Pictures are still switched off here, so the rainfall handler's picture step returns at
    // once. Setting Bilder_aktiv before the crop handler means the code selections it makes can
    // bring a plant picture forward.
    Szenario_Click(0);
    Bilder_aktiv = true;
    Kultur_Click(pv.Kompartiment_Index);
}

void Tillora::Hinweis2_Click() { Hinweis2.set_visible(false); }

void Tillora::Ende_Click() { host.quit(); }

void Tillora::About_Click() { open_release_info(pv, host); }

}  // namespace tillora
