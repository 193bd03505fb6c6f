#include "update/version_check.h"

namespace tillora {

// TODO(update): the check itself.
void suche_nach_update(ProcessValues&, Host&) {}

}  // namespace tillora
