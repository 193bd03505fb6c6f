#pragma once
// The model's texts are single-byte text in the Windows code page 1252, as the data tables hold
// them; the widgets show Unicode.
#include <QString>
#include <string>

namespace tillora {

QString from_model_text(const std::string& text);
// Characters that the code page cannot hold become "?".
std::string to_model_text(const QString& text);
// A model text for a multi-line box: CR LF and a lone CR become line breaks.
QString multi_line_text(const std::string& text);

// The font family of every window's texts but the chart's: "MS Sans Serif" where it exists, else
// the nearest sans-serif that the machine has.
QString sans_family();
// The family of the rainfall chart's texts: a narrow sans-serif, since the chart's title at
// 9.75 pt is wider than the chart in the window's family. Without it the nearest condensed one
// (in which the title is still cut), else the window's family.
QString chart_family();

}  // namespace tillora
