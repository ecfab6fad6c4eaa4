// calls.cpp: the engine's registry of routines that DMS_FINDFUN looks up by
// module and name, and the call through an address.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "host.hpp"
#include "u3host.hpp"

namespace {

struct Calls {
  std::map<std::pair<std::string, std::string>, void *> registry;
  std::int64_t findfun_calls = 0;
};

Calls &calls() {
  static Calls c;
  return c;
}

// Names compare exactly, case included, as the engine compares character
// values: trailing blanks do not count.
std::string key(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}

}  // namespace

namespace u3host {

void register_function(std::string_view module, std::string_view name, void *addr) {
  calls().registry[{key(module), key(name)}] = addr;
}

std::int64_t findfun_calls() { return calls().findfun_calls; }

namespace detail {
void reset_calls() {
  calls().registry.clear();
  calls().findfun_calls = 0;
}
}  // namespace detail

}  // namespace u3host

extern "C" {

void DMS_FINDFUN(const char *module, const char *entry, int64_t *istat, int64_t *iaddr,
                 int64_t module_len, int64_t entry_len) {
  ++calls().findfun_calls;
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

}  // extern "C"
