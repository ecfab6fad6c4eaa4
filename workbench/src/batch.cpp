// batch.cpp: several cases in one command, each in a child process of its own (see
// batch.hpp): the children started N at a time, their output gathered from pipes, printed
// whole in the cases' order, and the summary table.
#include "batch.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>

extern char **environ;

namespace u3run {
namespace {

// The environment variable that gives a child the fd of its outcome pipe.
constexpr char kOutcomeFd[] = "U3RUN_OUTCOME_FD";
// The first word of the outcome line.
constexpr char kOutcomeWord[] = "u3run-outcome";

int outcome_fd = -1;  // in a child: the pipe to the parent

// ---- the outcome line ---------------------------------------------------------------------
// One line of words, KEY=VALUE: status, solve (converged, failed or -), iterations,
// derivatives and structure (a word each, - when the checks did not run).
std::string outcome_line(int status, const Outcome &o) {
  auto word = [](const std::string &w) { return w.empty() ? std::string("-") : w; };
  std::string s = std::string(kOutcomeWord) + " status=" + std::to_string(status) + " solve=";
  s += o.solve ? (o.solve->converged ? "converged" : "failed") : "-";
  s += " iterations=" + (o.solve ? std::to_string(o.solve->iterations) : std::string("-"));
  s += " derivatives=" + word(o.derivatives) + " structure=" + word(o.structure) + "\n";
  return s;
}

struct Told {
  bool found = false;  // the child wrote its line: its run came to its end
  int status = -1;
  std::string solve = "-", iterations = "-", derivatives = "-", structure = "-";
};

// The last outcome line of TEXT.
Told told(const std::string &text) {
  Told t;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string w;
    if (!(words >> w) || w != kOutcomeWord) continue;
    Told now;
    while (words >> w) {
      const auto eq = w.find('=');
      if (eq == std::string::npos) continue;
      const std::string key = w.substr(0, eq), value = w.substr(eq + 1);
      if (key == "status") {
        char *end = nullptr;
        const long v = std::strtol(value.c_str(), &end, 10);
        if (end && *end == '\0' && !value.empty()) {
          now.status = static_cast<int>(v);
          now.found = true;
        }
      } else if (key == "solve") now.solve = value;
      else if (key == "iterations") now.iterations = value;
      else if (key == "derivatives") now.derivatives = value;
      else if (key == "structure") now.structure = value;
    }
    if (now.found) t = now;
  }
  return t;
}

// ---- signals ------------------------------------------------------------------------------
std::string signal_name(int sig) {
  static const std::pair<int, const char *> names[] = {
      {SIGSEGV, "SIGSEGV"}, {SIGABRT, "SIGABRT"}, {SIGBUS, "SIGBUS"},   {SIGFPE, "SIGFPE"},
      {SIGILL, "SIGILL"},   {SIGKILL, "SIGKILL"}, {SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"},
      {SIGHUP, "SIGHUP"},   {SIGQUIT, "SIGQUIT"}, {SIGPIPE, "SIGPIPE"}, {SIGTRAP, "SIGTRAP"},
      {SIGSYS, "SIGSYS"},   {SIGXCPU, "SIGXCPU"}, {SIGXFSZ, "SIGXFSZ"}, {SIGALRM, "SIGALRM"},
      {SIGUSR1, "SIGUSR1"}, {SIGUSR2, "SIGUSR2"}};
  for (const auto &[n, name] : names)
    if (n == sig) return name;
  return "signal " + std::to_string(sig);
}

// ---- the children -------------------------------------------------------------------------
enum Stream { kOut, kErr, kTold, kStreams };

struct Child {
  std::string path;
  pid_t pid = -1;
  std::array<int, kStreams> fd{-1, -1, -1};
  std::array<std::string, kStreams> text;
  bool done = false;
  int wstatus = 0;
  std::string not_run;  // why it could not be started
};

void close_fd(int &fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// Reads what FD holds now, without waiting; closes it at its end.
void drain(int &fd, std::string &text) {
  char buf[65536];
  while (fd >= 0) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n > 0) text.append(buf, static_cast<std::size_t>(n));
    else if (n < 0 && errno == EINTR) continue;
    else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    else close_fd(fd);
  }
}

// The environment of the children: the process's, the outcome fd set by start().
std::vector<std::string> base_environment() {
  std::vector<std::string> env;
  const std::string prefix = std::string(kOutcomeFd) + "=";
  for (char **e = environ; e && *e; ++e)
    if (std::strncmp(*e, prefix.c_str(), prefix.size()) != 0) env.emplace_back(*e);
  return env;
}

// Starts C's child: u3run itself (/proc/self/exe) on ARGS, its standard output, standard
// error and outcome on pipes, standard input /dev/null (DEVNULL).  A child that cannot be
// started is done, with why.
void start(Child &c, const std::vector<std::string> &args, std::vector<std::string> env,
           int devnull) {
  std::array<std::array<int, 2>, kStreams> p{};
  for (auto &q : p) q = {-1, -1};
  for (auto &q : p)
    if (pipe2(q.data(), O_CLOEXEC) != 0) {
      c.not_run = std::string("no pipe for its output: ") + std::strerror(errno);
      for (auto &r : p) {
        close_fd(r[0]);
        close_fd(r[1]);
      }
      c.done = true;
      return;
    }
  env.push_back(std::string(kOutcomeFd) + "=" + std::to_string(p[kTold][1]));
  std::vector<char *> argv, envp;
  for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
  argv.push_back(nullptr);
  for (const std::string &e : env) envp.push_back(const_cast<char *>(e.c_str()));
  envp.push_back(nullptr);
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    // The child: only async-signal-safe calls until exec.  It dies with its parent.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(kExitFault);
    dup2(devnull, 0);
    dup2(p[kOut][1], 1);
    dup2(p[kErr][1], 2);
    fcntl(p[kTold][1], F_SETFD, 0);
    execve("/proc/self/exe", argv.data(), envp.data());
    static const char failed[] = "u3run: the child of the case could not run u3run again\n";
    if (write(2, failed, sizeof failed - 1) < 0) _exit(kExitFault);
    _exit(kExitFault);
  }
  for (auto &q : p) close_fd(q[1]);
  if (pid < 0) {
    c.not_run = std::string("no child process: ") + std::strerror(errno);
    for (auto &q : p) close_fd(q[0]);
    c.done = true;
    return;
  }
  c.pid = pid;
  for (int s = 0; s < kStreams; ++s) {
    c.fd[s] = p[s][0];
    fcntl(c.fd[s], F_SETFL, fcntl(c.fd[s], F_GETFL) | O_NONBLOCK);
  }
}

// Whether C's child has ended: then everything it wrote is read, its pipes closed.
bool reaped(Child &c) {
  for (int s = 0; s < kStreams; ++s) drain(c.fd[s], c.text[s]);
  int st = 0;
  pid_t w;
  do w = waitpid(c.pid, &st, WNOHANG);
  while (w < 0 && errno == EINTR);
  if (w == 0) return false;
  c.wstatus = w == c.pid ? st : 0;
  if (w < 0) c.not_run = std::string("its end could not be waited for: ") + std::strerror(errno);
  // What it wrote before it ended is in the pipes; a process that it left behind holding them
  // is not waited for.
  for (int s = 0; s < kStreams; ++s) {
    drain(c.fd[s], c.text[s]);
    close_fd(c.fd[s]);
  }
  c.done = true;
  return true;
}

// ---- the summary --------------------------------------------------------------------------
struct Row {
  std::string exit, solve, iterations, derivatives, structure;
  int counts = 0;  // the status the case counts as
};

// The case's row, and what its end says on standard error (empty when it ended as a run ends).
Row row_of(const Child &c, std::string &said) {
  Row r{"", "-", "-", "-", "-", kExitFault};
  const Told t = told(c.text[kTold]);
  if (t.found) {
    r.solve = t.solve;
    r.iterations = t.iterations;
    r.derivatives = t.derivatives;
    r.structure = t.structure;
  }
  if (!c.not_run.empty()) {
    r.exit = "not run";
    said = "the case could not be run: " + c.not_run;
  } else if (WIFSIGNALED(c.wstatus)) {
    const int sig = WTERMSIG(c.wstatus);
    r.exit = signal_name(sig);
    r.counts = kExitSignalled;
    said = std::string("the run was ended by ") + r.exit + " (" + strsignal(sig) + ")" +
           (WCOREDUMP(c.wstatus) ? ", core dumped" : "");
  } else {
    const int code = WEXITSTATUS(c.wstatus);
    r.exit = std::to_string(code);
    if (t.found && t.status == code) r.counts = code;
    else {
      // It ended before its run did (a model that calls exit), or not as its run said.
      r.exit += " unfinished";
      said = "the run ended with exit status " + std::to_string(code) +
             (t.found ? " after it had ended with " + std::to_string(t.status)
                      : " before it came to its end (a model that calls exit?)") +
             ": a fault";
    }
  }
  return r;
}

std::string padded(const std::string &s, std::size_t width) {
  return s + std::string(width > s.size() ? width - s.size() : 0, ' ');
}

std::string summary(const std::vector<Child> &kids, const std::vector<Row> &rows, int worst) {
  const std::vector<std::string> head = {"case", "exit", "solve", "iterations", "derivatives",
                                         "structure"};
  std::vector<std::vector<std::string>> cells;
  for (std::size_t k = 0; k < rows.size(); ++k)
    cells.push_back({kids[k].path, rows[k].exit, rows[k].solve, rows[k].iterations,
                     rows[k].derivatives, rows[k].structure});
  std::vector<std::size_t> width(head.size());
  for (std::size_t j = 0; j < head.size(); ++j) {
    width[j] = head[j].size();
    for (const auto &line : cells) width[j] = std::max(width[j], line[j].size());
  }
  std::ostringstream o;
  auto line = [&](const std::vector<std::string> &v) {
    std::string s = " ";
    for (std::size_t j = 0; j < v.size(); ++j) s += " " + padded(v[j], width[j] + 1);
    s.erase(s.find_last_not_of(' ') + 1);
    o << s << "\n";
  };
  o << "Summary of " << rows.size() << " cases\n";
  line(head);
  for (const auto &v : cells) line(v);
  int counted[kExitSignalled + 1] = {};
  for (const Row &r : rows) ++counted[std::clamp(r.counts, 0, kExitSignalled)];
  static const char *what[] = {"succeeded", "a fault", "a bad case or usage",
                               "ended by a signal"};
  o << "Exit status " << worst << " (the worst case's):";
  const char *sep = " ";
  for (int s = 0; s <= kExitSignalled; ++s)
    if (counted[s]) {
      o << sep << counted[s] << " " << what[s];
      sep = ", ";
    }
  o << "\n";
  return o.str();
}

unsigned processors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
    return static_cast<unsigned>(CPU_COUNT(&set));
  return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace

void Outcome::checked(const Findings &f) {
  derivatives = !f.derivatives.sound                                     ? "fault"
                : f.derivatives.points.empty() && f.analytic.row.empty() ? "numerical"
                                                                         : "sound";
  structure = !f.structure.sound                 ? "deficient"
              : f.structure.numerically_singular ? "singular"
                                                 : "sound";
}

std::optional<unsigned> parse_jobs(const std::string &text) {
  if (text.empty() || text.size() > 4 ||
      !std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
    return std::nullopt;
  const unsigned n = static_cast<unsigned>(std::stoul(text));
  if (n < 1 || n > 1024) return std::nullopt;
  return n;
}

int run_batch(const Batch &b, const char *argv0, std::ostream &out, std::ostream &err) {
  if (!b.file_options.empty()) {
    err << "u3run: " << b.file_options.front() << " names one file, which each of the "
        << b.cases.size()
        << " cases would write over: give the files in each case's [output], or run the cases "
           "one at a time (u3run --help for the usage)\n";
    return kExitBadCase;
  }
  // Standard input, output and error open, so that no pipe takes their numbers; the
  // children's ends waited for here, whatever SIGCHLD's disposition was.
  for (int fd = 0; fd <= 2; ++fd)
    if (fcntl(fd, F_GETFD) < 0 && errno == EBADF && open("/dev/null", O_RDWR) != fd) {
      err << "u3run: standard input, output or error cannot be opened\n";
      return kExitFault;
    }
  signal(SIGCHLD, SIG_DFL);
  const int devnull = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (devnull < 0) {
    err << "u3run: /dev/null cannot be opened: " << std::strerror(errno) << "\n";
    return kExitFault;
  }
  const std::size_t n = b.cases.size();
  const std::size_t jobs = std::min<std::size_t>(b.jobs ? b.jobs : processors(), n);
  const std::vector<std::string> env = base_environment();
  std::vector<Child> kids(n);
  for (std::size_t k = 0; k < n; ++k) kids[k].path = b.cases[k];
  std::vector<Row> rows;
  int worst = kExitOk;
  std::size_t started = 0, printed = 0, running = 0;
  out.flush();
  err.flush();
  while (printed < n) {
    for (; running < jobs && started < n; ++started) {
      std::vector<std::string> args{argv0};
      args.insert(args.end(), b.options.begin(), b.options.end());
      args.push_back(kids[started].path);
      start(kids[started], args, env, devnull);
      running += kids[started].pid > 0;
    }
    // The cases that have ended, in their order, each whole: its output, its standard error,
    // how it ended when not as a run ends.
    for (; printed < n && kids[printed].done; ++printed) {
      Child &c = kids[printed];
      std::string said;
      rows.push_back(row_of(c, said));
      worst = std::max(worst, rows.back().counts);
      out << (printed ? "\n" : "") << "Case " << printed + 1 << " of " << n << ": " << c.path
          << "\n"
          << c.text[kOut];
      if (!c.text[kOut].empty() && c.text[kOut].back() != '\n') out << "\n";
      out.flush();
      err << c.text[kErr];
      if (!said.empty()) err << "u3run: " << c.path << ": " << said << "\n";
      err.flush();
      for (std::string &t : c.text) std::string().swap(t);
    }
    if (printed == n) break;
    // Wait for output, or a little for a child that has closed its pipes to end.
    std::vector<pollfd> fds;
    for (const Child &c : kids)
      if (c.pid > 0 && !c.done)
        for (int fd : c.fd)
          if (fd >= 0) fds.push_back({fd, POLLIN, 0});
    if (poll(fds.data(), fds.size(), 20) < 0 && errno != EINTR) {
      err << "u3run: waiting for the cases failed: " << std::strerror(errno) << "\n";
      close(devnull);
      return kExitFault;
    }
    for (Child &c : kids)
      if (c.pid > 0 && !c.done && reaped(c)) --running;
  }
  close(devnull);
  out << "\n" << summary(kids, rows, worst);
  out.flush();
  return worst;
}

void batch_child_begin() {
  const char *v = std::getenv(kOutcomeFd);
  if (!v) return;
  char *end = nullptr;
  const long fd = std::strtol(v, &end, 10);
  unsetenv(kOutcomeFd);  // not for what the model may start
  if (!end || *end != '\0' || fd < 3 || fd > 1 << 20 || fcntl(static_cast<int>(fd), F_GETFD) < 0)
    return;
  outcome_fd = static_cast<int>(fd);
  fcntl(outcome_fd, F_SETFD, FD_CLOEXEC);
  std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
}

void batch_child_end(int status, const Outcome &o) {
  if (outcome_fd < 0) return;
  std::fflush(stdout);
  const std::string line = outcome_line(status, o);
  for (std::size_t at = 0; at < line.size();) {
    const ssize_t w = write(outcome_fd, line.data() + at, line.size() - at);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) break;
    at += static_cast<std::size_t>(w);
  }
  close(outcome_fd);
  outcome_fd = -1;
}

}  // namespace u3run
