// Placeholders until the selection chain lands; the chain's own files replace this one.
#include "mainwindow/main_window.h"

namespace tillora {
void Tillora::Compartment_Click(int) {}
void Tillora::Standort_Click(int) {}
void Tillora::Kultur_Click(int) {}
void Tillora::BBCH_Stadium_Click(int) {}
void Tillora::L_BBCH_Kode_Click(int) {}
void Tillora::Nom_Rate_Change() {}
void Tillora::Szenario_Click(int) {}
bool Tillora::Makrostadium_existiert(int) { return false; }
bool Tillora::Makrostadium_existiert_2(int) { return false; }
std::int16_t Tillora::Abstand(int, int) { return 0; }
void Tillora::Bild_heraussuchen() {}
void Tillora::Grafik_erstellen() {}
void Tillora::update_interception_and_rate() {}
}  // namespace tillora
