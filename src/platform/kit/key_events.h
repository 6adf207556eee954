// Key presses and releases into the contract's events, as a Windows
// keyboard gives them: the one place of these rules for the backends that
// translate a toolkit's keys (the desktop's and the page's). The Windows
// backend gets the same from the system's own key and character messages.
//
// A key pressed or released while Alt is held (and Ctrl is not) is the
// system's: it gives no event, except F10, which gives its KeyDown and
// KeyUp. Alt itself gives its KeyDown only with Ctrl held, and its KeyUp
// unless it went down as the system's and no key has been the system's
// since (Alt pressed and let go alone). These are the rules by which
// Windows (and Wine) choose between a key message and a system key message.
// Every other press gives its KeyDown, then its characters (keys_names.h):
// with Ctrl held the control characters (Ctrl+C 3; none with Ctrl and Alt
// both held), Enter, Escape, Backspace and Tab their codes, and otherwise
// the printable part of the text the key typed, in Shift_JIS (or, when the
// system told no text at all, the key's own character); every other
// release gives its KeyUp.
#pragma once

#include <string>
#include <string_view>

#include "platform/kit/event_queue.h"

namespace bomp::platform {

// One press or release, as the toolkit told it.
struct KeyInput {
  int vk = 0;  // the Windows virtual key (platform.h); 0: the key has none
  bool shift = false, ctrl = false, alt = false;  // held, as the toolkit says
  bool released = false;
  std::string text;  // UTF-8, the text the press typed; control characters are left out
};

class KeyEvents {
 public:
  // Queues the events of `key`; false when the key is the system's (the
  // backend then hands it to the toolkit's own handling).
  bool Translate(const KeyInput& key, EventQueue& queue);

  // A key the backend keeps for itself (its fullscreen key, say): it gives
  // no event, but counts as a key pressed while Alt is held.
  void Keep(const KeyInput& key) { System(key); }

 private:
  // Whether the key is the system's, noting what that means for Alt's KeyUp.
  bool System(const KeyInput& key);

  bool altAlone_ = false;  // Alt went down as the system's, and no key since
};

// Whether a key pressed or let go as the system's still gives its KeyDown
// and KeyUp: F10 only, a key of the program like the other function keys.
constexpr bool SystemKeyDelivered(int vk) { return vk == vk::F10; }

// Queues `utf8` as Char events (Shift_JIS bytes), without its control
// characters: text committed by an input method, or typed without a key.
void PushTypedText(std::string_view utf8, EventQueue& queue);

}  // namespace bomp::platform
