#pragma once
// A program folder for one fuzzing process, on a memory file system where there is one.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tables/process_values.h"

namespace tillora::fuzz {

// The folder, created on first use; the same for the life of the process.
const std::string& folder();
// Writes bytes to folder()/relative, creating sub-folders.
void put(const std::string& relative, const std::uint8_t* data, std::size_t size);
void put(const std::string& relative, const std::string& bytes);
// The 180 climate files, each with a heading line only.
void put_climate_headings();
// Process values as start-up sets them, for the compartment `c`.
ProcessValues process_values(int c);

}  // namespace tillora::fuzz
