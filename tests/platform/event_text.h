// Events as short texts, so that tests compare whole sequences at once.
#pragma once

#include <string>

#include "platform/platform.h"

namespace bomp::platform {

inline std::string Describe(const Event& e) {
  // Indexed by the value of Event::Type, so the names must stand in the order of its enumerators;
  // a type added there needs its name at the same position here.
  static const char* const kNames[] = {"KeyDown", "KeyUp",  "Char",    "DoubleClick", "ButtonPress",
                                       "Resize",  "Scroll", "FocusIn", "FocusOut",    "Expose",
                                       "Close",   "Command", "CopyRequest", "CopyFormat"};
  std::string s = kNames[static_cast<int>(e.type)];
  // Appends the values in brackets, separated by commas without spaces: {2, 3, 4} gives "(2,3,4)".
  auto args = [&](std::initializer_list<int> values) {
    s += '(';
    bool first = true;
    for (int v : values) {
      if (!first) s += ',';
      s += std::to_string(v);
      first = false;
    }
    s += ')';
  };
  switch (e.type) {
    case Event::Type::FocusIn:
    case Event::Type::FocusOut:
    case Event::Type::Close:
    case Event::Type::Expose:
      break;
    case Event::Type::Resize:
      args({static_cast<int>(e.state), e.client.width, e.client.height, e.outer.width, e.outer.height});
      break;
    case Event::Type::ButtonPress:
    case Event::Type::DoubleClick:
      args({static_cast<int>(e.button), e.x, e.y});
      break;
    case Event::Type::Scroll:
      args({static_cast<int>(e.axis), static_cast<int>(e.action), e.x});
      break;
    // The other types carry one number, as in "KeyDown(65)". A new type with more fields needs its
    // own case, or the tests would not see them.
    default:
      args({e.code});
  }
  return s;
}

// Every event PollEvent gives now, as one text.
inline std::string PollAll(Window& window) {
  // Stays empty when no event is waiting, so a test can compare with "".
  std::string out;
  Event e;
  while (window.PollEvent(e)) {
    if (!out.empty()) out += ' ';
    out += Describe(e);
  }
  return out;
}

}  // namespace bomp::platform
