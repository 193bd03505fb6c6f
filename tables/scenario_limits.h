#pragma once
// The fixed bounds of the scenario data, which the tables, the date rule and the lists share.

namespace tillora {

// The stage columns 0..10 of a stage-date table, opened by the codes 0, 9, 10, 20 .. 90.
inline constexpr int kStageColumns = 11;
// The BBCH codes 0..99 that a crop may have.
inline constexpr int kCodes = 100;
// The codes 0..100 of the interception and possible-stage tables (code 100 is never loaded).
inline constexpr int kCodesInTable = kCodes + 1;
// The crop rows 0..100 of a compartment's interception, possible-stage and picture tables.
inline constexpr int kCrops = 101;
// The crop rows 0..1000 that the stage-date tables could hold.
inline constexpr int kStageDateCrops = 1001;
// The locations 0..9 of a compartment.
inline constexpr int kLocations = 10;

}  // namespace tillora
