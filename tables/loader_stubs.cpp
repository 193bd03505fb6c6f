// Placeholders until the loaders land; the loaders' own files replace this one.
#include "tables/loaders.h"

namespace tillora {
void lade_BBCH_txt(const ProcessValues&, ScenarioTables&, const std::string&, CompartmentLists) {}
void lade_moegliche_BBCH_Stadien_und_crop_interception(const ProcessValues&, ScenarioTables&, int) {}
void lade_Picture_tab(const ProcessValues&, ScenarioTables&) {}
void lade_Klimadateien(const ProcessValues&, ScenarioTables&, const std::function<void()>&) {}
}  // namespace tillora
