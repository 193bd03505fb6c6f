// The plant picture of the selected crop at the selected BBCH code: its area is brought to the
// front of the picture stack, or the empty area when the picture table names none.
#include <string>

#include "mainwindow/main_window.h"
#include "platform/fault.h"
#include "tables/text_reading.h"

namespace tillora {

void Tillora::Bild_heraussuchen() {
    // No picture until the start screen's "OK".
    if (!Bilder_aktiv) return;
    const int cc = c();
    const int crop = Kultur[cc].selected();
    const int code = to_int16(code_number(L_BBCH_Kode[cc].text()));
    const int n = t.Bild_Nummer(crop, code);
    if (n < 0) {
        stacking.bring_to_front("Leer");
        return;
    }
    // A run shows no plant picture.
    if (pv.run_switch_set()) return;
    if (n >= kPictureCount)
        throw Fault("Bild_Nummer(" + std::to_string(crop) + ", " + std::to_string(code) + ") = " +
                    std::to_string(n) + ": there is no plant picture " + std::to_string(n) +
                    " (the pictures are 0.." + std::to_string(kPictureCount - 1) + ")");
    stacking.bring_to_front(picture_area(n));
}

}  // namespace tillora
