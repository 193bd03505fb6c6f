#include "update/release_info.h"

namespace tillora {

// TODO(update): the window model.
void open_release_info(ProcessValues&, Host&) {}

}  // namespace tillora
