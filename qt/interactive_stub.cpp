// Placeholder until the desktop window lands; the view's own files replace this one.
#include <cstdio>

#include "qt/interactive.h"

namespace tillora {
int run_interactive(int, char**, const std::string&) {
    std::fprintf(stderr, "tillora: the desktop window is not built yet\n");
    return 1;
}
}  // namespace tillora
