// u3host_problem.hpp: stating a flowsheet problem to the engine stand-in:
// components with their data, component groups, streams with their states,
// blocks; and the stand-in's own thermodynamics, so that tests can check
// what a flash wrote.
#ifndef U3HOST_PROBLEM_HPP
#define U3HOST_PROBLEM_HPP

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "u3host.hpp"

namespace u3host {

// ---- components -------------------------------------------------------------

// Pure-component data (SI units: kg/kmol, K, Pa, J/kmol...), read from the
// bundled data files (data/components.csv, data/antoine.csv).
struct ComponentData {
  std::string name;     // as in the data files, e.g. "water"
  double mw = 0;        // kg/kmol
  double tb = 0;        // normal boiling point, K (0 when none)
  double dhvap = 0;     // heat of vaporisation at tb, J/kmol
  double rho_liq = 0;   // liquid density, kg/m3 (0 when not known)
  // Vapour pressure in Pa at T (K), from the Antoine set that covers T, or
  // the nearest set beyond the ranges.
  double psat(double t) const;
  // Ideal-gas molar heat capacity, J/(kmol K), and enthalpy relative to the
  // ideal gas at 298.15 K, J/kmol.
  double cp_ig(double t) const;
  double h_ig(double t) const;
  struct Antoine { double a, b, c, tmin, tmax; };
  std::vector<Antoine> antoine;
  bool shomate = false;
  double cp[5] = {};
};
// The data of a component by its name in the data files (case-insensitive).
const ComponentData &component_data(std::string_view name);

// The problem's conventional components: IDs (at most 8 characters) with
// the data-file name of each (empty: the ID, lower-cased).  Sets what
// set_components() sets, and the molecular weights (word 306 of
// DMS_IPOFF1), and the conventional component table (word 1 of DMS_PPCTBL),
// entry k being component k.
struct ComponentSpec {
  std::string id;
  std::string data_name;
};
void set_problem_components(const std::vector<ComponentSpec> &components);

// A component group: its ID and its signed entries (e > 0: entry e of the
// conventional table; e < 0: entry -e of the second list's table), for
// substream MIXED unless another substream name is given.
void add_group(std::string_view id, const std::vector<std::int64_t> &entries,
               std::string_view substream = "MIXED");

// ---- streams and blocks --------------------------------------------------------

enum class StreamClass { material, heat, work, other };

// A material stream's state: component molar flows (kmol/s, one per
// conventional component), temperature (K) and pressure (Pa).  The
// stand-in completes it with a TP flash (enthalpy, density, molecular
// weight).
struct MaterialState {
  std::vector<double> flows;
  double t = 298.15;
  double p = 101325.0;
};

// Stream vectors of material streams are LSVEC REAL words; the substream
// starts at word 1.  Words (n = 1): 1..NCOMP component flows, NCOMP+1 total
// flow, +2 T, +3 P, +4 mass enthalpy, +5 vapour fraction, +6 liquid
// fraction, +7 mass entropy (missing), +8 mass density, +9 molecular weight.
std::int64_t lsvec();

// New streams; each returns the stream number (what DMS_FISTRM answers).
std::int64_t add_material_stream(std::string_view id, const MaterialState &state);
std::int64_t add_info_stream(std::string_view id, StreamClass cls, double value);
// A material stream whose bead is shorter than 9 words (no class word).
std::int64_t add_classless_stream(std::string_view id);

// A copy of a stream's vector (material) or its value(s) (heat, work).
std::vector<double> stream_data(std::int64_t istrm);
void set_stream_data(std::int64_t istrm, const std::vector<double> &data);

// A block with its inlet and outlet streams (by ID) and diagnostic level;
// returns the block number (what DMS_FIBLK answers).
std::int64_t add_block(std::string_view id, const std::vector<std::string> &inlets,
                       const std::vector<std::string> &outlets, std::int64_t kdiag = 4);

// ---- the flash ------------------------------------------------------------------

// What FLSH_FLASH does, by KODE:
//   1: pressure SPEC1 and the stream's own mass enthalpy given, SPEC3 the
//      temperature estimate;
//   2: temperature SPEC1 and pressure SPEC2 given;
//   4: temperature SPEC1 and the stream's own mass enthalpy given, SPEC3 the
//      pressure estimate.
// Ideal vapour-liquid equilibrium (Raoult's law, Antoine vapour pressures,
// Rachford-Rice), ideal-gas enthalpies, liquids below the vapour by the
// heat of vaporisation.
struct FlashResult {
  double t = 0, p = 0, vfrac = 0, h_mass = 0, rho = 0, mw = 0;
  int status = 0;
};
FlashResult flash_tp(const std::vector<double> &flows, double t, double p);
FlashResult flash_ph(const std::vector<double> &flows, double p, double h_mass, double t_guess);
FlashResult flash_th(const std::vector<double> &flows, double t, double h_mass, double p_guess);

// Forces the status that the next flashes report (-1: their own status).
void force_flash_status(int status);
// FLSH_FLASH calls since load or reset, and the arguments of the last one.
struct FlashCall {
  std::int64_t kode = 0, nphase = 0, kph = 0, maxit = 0, flopt = 0;
  double tol = 0, spec[3] = {};
  std::int64_t kdiag = 0, kdiag2 = 0;
};
std::int64_t flash_calls();
const FlashCall &last_flash();

}  // namespace u3host

#endif  // U3HOST_PROBLEM_HPP
