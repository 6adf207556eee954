/*
 * Turns four fatal signals into a message with the program's name and statement number, sent to
 * stderr and, if asked, shown by a child process; the signal's default action then follows. The
 * name, title and program path are put in static buffers beforehand, so the handler allocates
 * nothing.
 */
#include "platform/fault_box.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace bomp::platform {
namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE};
constexpr char kTextHead[] = "続行不可能なエラーが発生しました ";
constexpr char kTextTail[] = "行]\r\n";

// The text up to the statement number ("<head><name> ["), in two buffers so
// that a new name is written into the one the handler does not read.
struct Prefix {
  char bytes[1024];
  std::size_t length;
};
Prefix g_prefixes[2];
std::atomic<int> g_currentPrefix{0};

char g_title[256];
char g_program[4096];
char g_text[2048];
// Read at the moment of the fault, so the caller's counter must outlive the installed handler;
// null prints as 0.
const volatile std::uint16_t* g_statement = nullptr;
bool g_showBox = false;
bool g_installed = false;
struct sigaction g_previous[4];
// A stack of its own lets the handler run even when the fault came from an exhausted one.
alignas(16) char g_altStack[64 * 1024];

void CopyTruncated(char* to, std::size_t size, const std::string& from) {
  std::size_t n = from.size() < size - 1 ? from.size() : size - 1;
  std::memcpy(to, from.data(), n);
  to[n] = '\0';
}

std::size_t Append(char* to, std::size_t at, std::size_t size, const char* from, std::size_t n) {
  // Keeps a byte for the terminator: at 2040 of 2048, no more than 7 bytes are copied.
  if (at + n >= size) n = size - 1 - at;
  std::memcpy(to + at, from, n);
  return at + n;
}

void OnFault(int signal) {
  const Prefix& prefix = g_prefixes[g_currentPrefix.load(std::memory_order_relaxed)];
  std::size_t at = Append(g_text, 0, sizeof g_text, prefix.bytes, prefix.length);
  char digits[8];
  int d = sizeof digits;
  unsigned number = g_statement ? *g_statement : 0u;
  // Fills from the end: 305 is stored as 5, 0, 3 in digits[7] down to digits[5], leaving d at 5.
  // The test comes last so that 0 still prints a digit.
  do {
    digits[--d] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number != 0);
  at = Append(g_text, at, sizeof g_text, digits + d, sizeof digits - d);
  at = Append(g_text, at, sizeof g_text, kTextTail, sizeof kTextTail - 1);
  g_text[at] = '\0';
  ssize_t ignored = ::write(STDERR_FILENO, g_text, at);
  (void)ignored;

  if (g_showBox) {
    pid_t child = ::_Fork();
    if (child == 0) {
      char option[] = "--fault-box";
      char* argv[] = {g_program, option, g_title, g_text, nullptr};
      ::execv(g_program, argv);
      ::_exit(127);
    }
    if (child > 0) {
      int status;
      while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
      }
    }
  }

  // The signal is blocked while its handler runs, so the one raised here takes effect on return
  // and the process ends with the original signal as its status.
  struct sigaction fallback{};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  ::sigaction(signal, &fallback, nullptr);
  ::raise(signal);
}

}  // namespace

void SetFaultBoxProgramName(const std::string& utf8) {
  int next = 1 - g_currentPrefix.load(std::memory_order_relaxed);
  Prefix& prefix = g_prefixes[next];
  std::string text = std::string(kTextHead) + utf8 + " [";
  CopyTruncated(prefix.bytes, sizeof prefix.bytes, text);
  prefix.length = std::strlen(prefix.bytes);
  // Switched only once bytes and length are complete, so a fault before this still prints the old
  // name.
  g_currentPrefix.store(next, std::memory_order_release);
}

void InstallFaultBox(const FaultBoxSetup& setup) {
  // A zero length means no name was set; an empty one still supplies the text before the number.
  if (g_prefixes[g_currentPrefix.load()].length == 0) SetFaultBoxProgramName("");
  CopyTruncated(g_title, sizeof g_title, setup.title);
  g_statement = setup.statement;
  g_showBox = setup.showBox;
  if (!setup.boxProgram.empty()) {
    CopyTruncated(g_program, sizeof g_program, setup.boxProgram);
  } else {
    // readlink adds no terminator, hence the spare byte. If it fails there is no program to run,
    // and only the stderr message remains.
    ssize_t n = ::readlink("/proc/self/exe", g_program, sizeof g_program - 1);
    g_program[n > 0 ? n : 0] = '\0';
    if (n <= 0) g_showBox = false;
  }

  stack_t stack{};
  stack.ss_sp = g_altStack;
  stack.ss_size = sizeof g_altStack;
  ::sigaltstack(&stack, nullptr);

  struct sigaction action{};
  action.sa_handler = OnFault;
  action.sa_flags = SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  // Only the first install saves the old handlers; a repeat would save OnFault itself, and
  // RemoveFaultBox would then put that back.
  for (std::size_t i = 0; i < std::size(kSignals); ++i) {
    ::sigaction(kSignals[i], &action, g_installed ? nullptr : &g_previous[i]);
  }
  g_installed = true;
}

void RemoveFaultBox() {
  if (!g_installed) return;
  for (std::size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &g_previous[i], nullptr);
  g_installed = false;
}

bool DisplayForBoxes() {
  const char* qpa = std::getenv("QT_QPA_PLATFORM");
  // These Qt platforms show nothing on a screen, so they rule out a box even where DISPLAY is set.
  if (qpa && (std::strcmp(qpa, "offscreen") == 0 || std::strcmp(qpa, "minimal") == 0)) return false;
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

}  // namespace bomp::platform
