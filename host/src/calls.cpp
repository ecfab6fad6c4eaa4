// calls.cpp: the engine's registry of routines that DMS_FINDFUN and
// DMS_FPFNDI2 look up by module and name, and the calls through an address
// (with ten arguments, and in the model call form of 80).
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host.hpp"
#include "u3host.hpp"

namespace {

// Keeps a table from (module, entry) name pairs to routine addresses, answers the engine's lookups
// from it, and calls routines through such addresses held as integers. Registration and both
// lookups trim names through key(), so they meet on the same pair; a pair that is absent or
// registered as null gives address 0 and status 1. DMS_FINDFUN only counts its calls, while
// DMS_FPFNDI2, DMS_RCOPY and DMS_DOCALL append a record for later inspection. All of this sits in
// one static object behind calls(), and reset_calls empties it as a whole.
struct Calls {
  std::map<std::pair<std::string, std::string>, void *> registry;
  std::int64_t findfun_calls = 0;
  std::vector<u3host::FpfndCall> fpfnd;
  std::vector<u3host::RcopyCall> rcopy;
  std::vector<u3host::DocallCall> docall;
};

// Built on first use, so a registration made during another file's static initialisation already
// finds it constructed.
Calls &calls() {
  static Calls c;
  return c;
}

// Names compare exactly, case included, as the engine compares character
// values: trailing blanks do not count.
std::string key(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  // "ABC  " and "ABC" give the same key, " ABC" a different one; an all-blank name becomes the
  // empty key.
  return std::string(s);
}

std::int64_t find(std::string_view module, std::string_view name) {
  auto it = calls().registry.find({key(module), key(name)});
  if (it == calls().registry.end() || it->second == nullptr) return 0;
  return static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(it->second));
}

// The model call form: a routine of 80 references.
template <std::size_t>
using Ref = void *;
// The indices serve only to count: Ref<I> is void * for each I, so expanding 0 to 79 spells a
// routine type with 80 pointer parameters, and a[I]... passes them in order. The target must
// really have that type, since the cast checks nothing.
template <std::size_t... I>
void call80(std::int64_t iaddr, void *const *a, std::index_sequence<I...>) {
  using Routine = void (*)(Ref<I>...);
  reinterpret_cast<Routine>(static_cast<std::uintptr_t>(iaddr))(a[I]...);
}

}  // namespace

namespace u3host {

// Registering a pair again replaces its address; a null address keeps the entry, but lookups then
// report it as not found.
void register_function(std::string_view module, std::string_view name, void *addr) {
  calls().registry[{key(module), key(name)}] = addr;
}

std::int64_t findfun_calls() { return calls().findfun_calls; }
// These return the live logs, not copies: later calls append to them, which may invalidate
// references to single records.
const std::vector<FpfndCall> &fpfnd_calls() { return calls().fpfnd; }
const std::vector<RcopyCall> &rcopy_calls() { return calls().rcopy; }
const std::vector<DocallCall> &docall_calls() { return calls().docall; }

namespace detail {
void reset_calls() {
  calls().registry.clear();
  calls().findfun_calls = 0;
  calls().fpfnd.clear();
  calls().rcopy.clear();
  calls().docall.clear();
}
}  // namespace detail

}  // namespace u3host

extern "C" {

void DMS_FINDFUN(const char *module, const char *entry, int64_t *istat, int64_t *iaddr,
                 int64_t module_len, int64_t entry_len) {
  // Counted before the lookup, so failed lookups count too.
  ++calls().findfun_calls;
  // The texts carry no terminator, their lengths come separately; a null pointer or a length of 0
  // or less reads as the empty name.
  auto view = [](const char *p, int64_t n) {
    return p && n > 0 ? std::string_view(p, static_cast<std::size_t>(n)) : std::string_view();
  };
  auto it = calls().registry.find({key(view(module, module_len)), key(view(entry, entry_len))});
  bool found = it != calls().registry.end() && it->second != nullptr;
  if (iaddr) *iaddr = found ? static_cast<int64_t>(reinterpret_cast<std::uintptr_t>(it->second)) : 0;
  if (istat) *istat = found ? 0 : 1;
}

// The routine at IADDR called with the ten arguments by reference; nothing
// happens for address 0.
void DMS_DOCALL_10(const int64_t *iaddr, void *a1, void *a2, void *a3, void *a4, void *a5,
                   void *a6, void *a7, void *a8, void *a9, void *a10) {
  if (!iaddr || *iaddr == 0) return;
  using Routine = void (*)(void *, void *, void *, void *, void *, void *, void *, void *, void *,
                           void *);
  auto f = reinterpret_cast<Routine>(static_cast<std::uintptr_t>(*iaddr));
  f(a1, a2, a3, a4, a5, a6, a7, a8, a9, a10);
}

int64_t DMS_FPFNDI2(const int64_t imodule[2], const int64_t iname[], const int64_t *nword,
                    int64_t *istat) {
  const std::string module = u3host::unpacked_text(imodule, 2);
  // The module is a fixed two words, the name as many as NWORD says; a null NWORD counts as 0
  // words.
  const std::string name = u3host::unpacked_text(iname, nword ? *nword : 0);
  const std::int64_t addr = find(module, name);
  calls().fpfnd.push_back({key(module), key(name), addr});
  if (istat) *istat = addr != 0 ? 0 : 1;
  return addr;
}

void DMS_RCOPY(const int64_t *n, const double src[], double dst[], const int64_t *ldst) {
  // Recorded ahead of the null check, so calls that copy nothing are logged as well. The record
  // holds the argument addresses, not the values.
  calls().rcopy.push_back({{n, src, dst, ldst}});
  if (!n || !ldst || !src || !dst) return;
  // The shorter length wins: N = 5 with LDST = 3 copies three values, and words of DST beyond the
  // copied ones keep their content.
  for (int64_t i = 0; i < *n && i < *ldst; ++i) dst[i] = src[i];
}

void DMS_DOCALL(const int64_t *iaddr,
                void *a1, void *a2, void *a3, void *a4, void *a5, void *a6, void *a7, void *a8,
                void *a9, void *a10, void *a11, void *a12, void *a13, void *a14, void *a15,
                void *a16, void *a17, void *a18, void *a19, void *a20, void *a21, void *a22,
                void *a23, void *a24, void *a25, void *a26, void *a27, void *a28, void *a29,
                void *a30, void *a31, void *a32, void *a33, void *a34, void *a35, void *a36,
                void *a37, void *a38, void *a39, void *a40, void *a41, void *a42, void *a43,
                void *a44, void *a45, void *a46, void *a47, void *a48, void *a49, void *a50,
                void *a51, void *a52, void *a53, void *a54, void *a55, void *a56, void *a57,
                void *a58, void *a59, void *a60, void *a61, void *a62, void *a63, void *a64,
                void *a65, void *a66, void *a67, void *a68, void *a69, void *a70, void *a71,
                void *a72, void *a73, void *a74, void *a75, void *a76, void *a77, void *a78,
                void *a79, void *a80) {
  void *const a[80] = {
      a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, a16, a17, a18, a19, a20,
      a21, a22, a23, a24, a25, a26, a27, a28, a29, a30, a31, a32, a33, a34, a35, a36, a37, a38,
      a39, a40, a41, a42, a43, a44, a45, a46, a47, a48, a49, a50, a51, a52, a53, a54, a55, a56,
      a57, a58, a59, a60, a61, a62, a63, a64, a65, a66, a67, a68, a69, a70, a71, a72, a73, a74,
      a75, a76, a77, a78, a79, a80};
  u3host::DocallCall rec;
  rec.address = iaddr ? *iaddr : 0;
  std::memcpy(rec.args, a, sizeof a);
  // Logged before the call, so calls made by the routine itself land after this record, and a call
  // with address 0 is still seen.
  calls().docall.push_back(rec);
  if (rec.address == 0) return;
  call80(rec.address, a, std::make_index_sequence<80>());
}

}  // extern "C"
