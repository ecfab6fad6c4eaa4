// varlist_names.cpp: the EO framework's variable lists as far as their
// variables' names: lists made by the set-up API, and the name lookup.
#include <algorithm>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "host.hpp"
#include "u3host.hpp"

namespace u3host {

namespace {

constexpr std::size_t kMaxName = 256;

// Handles are pre-incremented from next, so the first list gets 0x5101, and 0, the header's
// "none", is not issued.
struct Lists {
  std::map<std::int64_t, std::vector<std::string>> names;  // by handle
  std::int64_t next = 0x5100;  // handles are not small numbers, as the framework's are not
};

Lists &lists() {
  static Lists l;
  return l;
}

// Exactly 256 characters pass; 257 throw. The result is an owned copy, so the caller's buffer may
// go away afterwards.
std::string checked(std::string_view name) {
  if (name.size() > kMaxName)
    throw std::invalid_argument("u3host: a variable name of more than 256 characters");
  return std::string(name);
}

}  // namespace

namespace detail {
// The handle counter restarts too, so a handle kept from before a reset can later name a different
// list.
void reset_variable_names() { lists() = Lists{}; }
}  // namespace detail

std::int64_t add_variable_list(const std::vector<std::string> &names) {
  // Every name is checked before the registry is touched: one that is too long throws without
  // using up a handle or leaving a partial list.
  std::vector<std::string> v;
  for (const std::string &n : names) v.push_back(checked(n));
  Lists &l = lists();
  const std::int64_t handle = ++l.next;
  l.names[handle] = std::move(v);
  return handle;
}

void set_variable_name(std::int64_t handle, std::int64_t index, std::string_view name) {
  auto it = lists().names.find(handle);
  if (it == lists().names.end() || index < 1 ||
      index > static_cast<std::int64_t>(it->second.size()))
    throw std::invalid_argument("u3host: no variable " + std::to_string(index) + " in list " +
                                std::to_string(handle));
  // A name that is too long throws before the assignment, so the old name stays.
  it->second[static_cast<std::size_t>(index - 1)] = checked(name);
}

}  // namespace u3host

extern "C" void RTOVARLST_INQ_VAR_NAME_F(const int64_t *handle, const int64_t *index, char *name,
                                         int64_t name_len) {
  if (name == nullptr || name_len <= 0) return;
  // Stays empty for a null or unknown handle or index, so the fill below blanks the whole buffer
  // instead of throwing across the C interface.
  std::string_view text;
  const auto &all = u3host::lists().names;
  auto it = handle != nullptr ? all.find(*handle) : all.end();
  if (it != all.end() && index != nullptr && *index >= 1 &&
      *index <= static_cast<int64_t>(it->second.size()))
    text = it->second[static_cast<std::size_t>(*index - 1)];
  const auto n = static_cast<std::size_t>(name_len);
  // For example, FLOW into 6 characters gives k = 4 and two blanks; into 3 it gives FLO, with no
  // terminator.
  const std::size_t k = std::min(n, text.size());
  std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(k), name);
  std::fill(name + k, name + n, ' ');
}
