// contain.hpp: nothing thrown inside the library crosses its boundary.
//
// The engine and the models call the exports from C and Fortran: an
// exception that left an export would end the engine's process.  The
// library's C++ does not throw on purpose, but the standard library may
// (an allocation, a count that cannot be met), so every export contains
// what its body might let out.  Its body is the try block of a
// function-try-block whose one handler catches everything and calls
// `escaped` with the export's own name:
//
//   extern "C" void U3VNAM(const int64_t blkid[2], ..., u3_len lname_len) try {
//     u3::model_name(...);
//   } catch (...) {
//     u3::escaped("U3VNAM");
//   }
//
// A function returns what the routine returns for a failure, given to
// `escaped` ("return u3::escaped("U3_GET_COMPINDEX", int64_t{-1});"); a
// routine with a failure flag has it set to its failure value
// ("u3::escaped("U3SDESC1", ierr, -1);"), through the caller's pointer, as
// the status of a refused allocation is written.  Every other output stays
// as the body left it.
//
// The body is not moved or wrapped: the export stays one call of the core.
// On the path where nothing is thrown the handler costs nothing (the
// exception tables are consulted only when something is thrown), and where
// the compiler sees that nothing in the body can throw it drops the
// handler altogether.  tests/check_containment.sh reads the library's
// sources and fails on an export whose definition does not have this form.
#ifndef U3_FRAME_CONTAIN_HPP
#define U3_FRAME_CONTAIN_HPP

#include <cstdint>

namespace u3 {

// From the handler of export NAME: one line "!! name: ..." (the name in
// lower case, what was caught, and that the call was abandoned) on standard
// output, as the library's internal inconsistencies are written.  Takes
// nothing from the heap; never throws.
[[gnu::cold]] void escaped(const char *name) noexcept;

// The same, and RESULT for a function to return.
template <class T>
[[gnu::cold]] T escaped(const char *name, T result) noexcept {
  escaped(name);
  return result;
}

// The same, and the routine's failure flag FLAG (when given) set to VALUE.
[[gnu::cold]] void escaped(const char *name, std::int64_t *flag, std::int64_t value) noexcept;

}  // namespace u3

#endif  // U3_FRAME_CONTAIN_HPP
