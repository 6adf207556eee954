#include "frame/keys.h"

#include <new>
#include <string>

#include "data/strings.h"
#include "errors/raise.h"
#include "frame/errors.h"
#include "frame/run.h"
#include "frame/run_state.h"
#include "platform/platform.h"
#include "screen/screen_window.h"

namespace bomp::frame {
namespace {

constexpr std::uint32_t kInkeyString = 0x4B, kInputChars = 0x49, kPause = 0x8E;

// Code 4 (the Delete key) is handed to the script as 127.
std::uint8_t HandedOut(std::uint8_t code) { return code == 4 ? 127 : code; }

// The window an operation names: 0 is the main window, the only one there is
// (errors 1000 and 1002 with the operation's first three check numbers).
screen::WindowData* FindWindow(std::int32_t number, std::uint32_t operation) {
  return screen::ResolveTarget(number, operation << 8 | 1);
}

std::uint8_t TakeOldest(KeyQueue& queue) {
  std::uint8_t code = queue.ring[queue.readPosition];
  ++queue.readPosition;
  if (code == 3) CheckBreak();
  return code;
}

}  // namespace

void PutKey(KeyQueue& queue, std::uint8_t code) {
  std::uint8_t next = static_cast<std::uint8_t>(queue.writePosition + 1);
  if (next == queue.readPosition) {
    platform::Host().Beep();
    return;
  }
  queue.ring[queue.writePosition] = code;
  queue.writePosition = next;
}

bool HasKey(const KeyQueue& queue) { return queue.readPosition != queue.writePosition; }

void ClearKeys(KeyQueue& queue) {
  queue.readPosition = 0;
  queue.writePosition = 0;
}

std::optional<std::uint8_t> TakeKey(screen::WindowData& /*window*/) {
  if (!HasKey(State().keys)) return std::nullopt;
  return TakeOldest(State().keys);
}

std::optional<std::uint8_t> WaitKey() {
  // A window closed during the wait ends the run in the wait. Returning to
  // the script instead would let its next drawing operation report error
  // 1000 for the vanished window before the next servicing took the quit
  // notice.
  if (!WaitInWindow([] { return HasKey(State().keys); })) return std::nullopt;
  return TakeOldest(State().keys);
}

void InkeyString(std::int32_t number) {
  screen::WindowData* window = FindWindow(number, kInkeyString);
  if (!window) return;
  std::optional<std::uint8_t> code = TakeKey(*window);
  if (code && *code != 0) {
    data::PlaceStringTemporary(data::StringValue(1, static_cast<char>(HandedOut(*code))));
  } else {
    data::PlaceStringTemporary(data::StringValue());
  }
}

void InputChars(std::int32_t number, std::uint32_t count) {
  if (!FindWindow(number, kInputChars)) return;
  if (static_cast<std::int32_t>(count) < 0) {
    errors::RaiseRuntimeError(errors::kBadArgument, errors::Detail(kInputChars, 4));
    return;
  }
  data::StringValue bytes;
  if (count > 255) {
    try {
      bytes.reserve(count + 1);
    } catch (const std::bad_alloc&) {
      errors::RaiseRuntimeError(errors::kOutOfMemory, errors::Detail(kInputChars, 5));
      return;
    }
  }
  while (bytes.size() < count) {
    std::optional<std::uint8_t> code = screen::MainWindow() ? WaitKey() : std::nullopt;
    if (!code) {
      bytes.clear();  // the window went away: the result is empty
      break;
    }
    bytes += static_cast<char>(HandedOut(*code));
  }
  data::PlaceStringTemporary(std::move(bytes));
}

void Pause(std::int32_t n) {
  if (n < 0 || n > 65535) {
    errors::RaiseRuntimeError(errors::kBadArgument, errors::Detail(kPause, 1));
    return;
  }
  platform::Host().Sleep(static_cast<std::uint32_t>(n) * 10);
}

}  // namespace bomp::frame
