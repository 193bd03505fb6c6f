/*
 * Builds the message for an index outside its table's bounds and throws it as an UnplacedFault.
 */
#include "tables/bounded_table.h"

namespace tillora {

void throw_index_fault(const char* table, const long* indices, std::size_t n,
                       const std::size_t* sizes) {
    std::string where = std::string(table) + "(";
    std::string bound;
    for (std::size_t k = 0; k < n; ++k) {
        if (k) where += ", ";
        where += std::to_string(indices[k]);
        // Only the first bad index is named: T(3, 12) with sizes 10 and 10 gives "T(3, 12): index
        // 12 is outside 0..9".
        if (bound.empty() && (indices[k] < 0 || static_cast<std::size_t>(indices[k]) >= sizes[k]))
            bound = "index " + std::to_string(indices[k]) + " is outside 0.." +
                    std::to_string(sizes[k] - 1);
    }
    where += ")";
    throw UnplacedFault(where + ": " + bound);
}

}  // namespace tillora
