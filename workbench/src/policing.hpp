// policing.hpp: how u3run holds a model to its interface: the faults of a run, each model call
// guarded against what it throws and its IERR, the guard zones of the arrays it is handed, and
// the sizes of its set-up refused before anything is allocated when they cannot be met.
#ifndef U3RUN_POLICING_HPP
#define U3RUN_POLICING_HPP

#include <cstdint>
#include <exception>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>

#include "guarded_array.hpp"
#include "model.hpp"

namespace u3run {

// A fault of the run: reported, exit status 1.
struct Fault : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Whatever a model throws out of a function: a fault of the model's that says so, and the run
// is ended as after a failed call (the library's runs finished, the model's end called, the
// census compared).
struct ModelThrew : Fault {
  using Fault::Fault;
};

// A model call that failed with IERR: the model said it could not do it.
struct Refused : Fault {
  using Fault::Fault;
};

// A model that wrote outside an array it was handed: u3run's memory is whole (the guard zones
// took the words), but what the model gave is not to be trusted, so the run writes none of its
// files.
struct Overrun : Fault {
  using Fault::Fault;
};

// The model's reason for the call that has just failed, after ": ".
std::string because(const Model &m);

// A text of the model's on one line: control characters shown as blanks.
std::string one_line(std::string text);

// CALL, the model's FUNCTION: what it throws becomes a ModelThrew.
template <class Call>
void guarded(const char *function, Call call) {
  try {
    call();
  } catch (const std::exception &e) {
    throw ModelThrew(std::string("the model's ") + function +
                     " threw an exception: " + one_line(e.what()));
  } catch (...) {
    throw ModelThrew(std::string("the model's ") + function +
                     " threw an exception that is not a std::exception");
  }
}

// A Refused, naming WHAT, when IERR is not 0.
void model_call(const Model &m, const char *what, std::int64_t ierr);

// What the model was told of an array it is handed: its name, the size that bounds it (COUNT
// is VALUE, FROM where the model gave it) and what to suspect when the model writes past it
// ("" for "is COUNT too small?").
struct Announced {
  const char *array, *count;
  std::int64_t value;
  std::string from = "at set-up";
  const char *hint = "";
};

// After the model's FUNCTION: the guard zones of A, which the model had as WHAT, intact; else
// the first word written outside it, as an Overrun.
template <class T>
void check_guards(const char *function, GuardedArray<T> &a, const Announced &what) {
  const std::optional<std::int64_t> word = a.breach();
  if (!word) return;
  const std::string head = std::string("the model's ") + function + " wrote ";
  if (*word <= 0)
    throw Overrun(head + "before " + what.array + ": word " + std::to_string(*word) +
                  " was written (its words are numbered from 1)");
  const std::string hint = *what.hint ? what.hint : std::string("is ") + what.count + " too small?";
  throw Overrun(head + "past " + what.array + ": " + what.count + " is " +
                std::to_string(what.value) + " " + what.from + ", word " + std::to_string(*word) +
                " was written (" + hint + ")");
}

// What u3run allocates for each variable, equation and entry of the Jacobian that a model's
// set-up announces, in words, about: the values, bounds, attributes and names with their copies
// between guard zones, the residuals, the patterns and the values of the Jacobian, the
// compressed problem.
constexpr double kWordsPerVariable = 64, kWordsPerEquation = 64, kWordsPerEntry = 24;

// A size of set-up's: its name, its value, the words that u3run keeps for each, and the count
// of them that u3run adds (the stream variables).
struct Size {
  const char *name;
  std::int64_t value;
  double words, more = 0;
};

// Sizes for which u3run cannot allocate its arrays (more than the machine's memory, or beyond
// what an array can hold) are refused before anything is allocated, naming them: a Fault.
void refuse_unallocatable(std::initializer_list<Size> sizes);

}  // namespace u3run

#endif
