#pragma once
// The model's texts are single-byte text in the Windows code page 1252, as the data tables hold
// them; the widgets show Unicode.
#include <QString>
#include <string>

namespace tillora {

QString from_model_text(const std::string& text);
// Characters that the code page cannot hold become "?".
std::string to_model_text(const QString& text);

}  // namespace tillora
