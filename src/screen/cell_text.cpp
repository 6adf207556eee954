#include "screen/cell_text.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "data/strings.h"
#include "errors/raise.h"
#include "screen/fonts.h"
#include "screen/glyph.h"
#include "screen/glyph_draw.h"
#include "screen/lagging_parts.h"
#include "screen/sjis.h"
#include "screen/clear_screen.h"
#include "screen/screen_window.h"
#include "screen/surface.h"

namespace bomp::screen {
namespace {

constexpr char kCarriageReturn = 13;
constexpr char kLineFeedByte = 10;
constexpr char kTab = 9;
constexpr int kTabStop = 8;
constexpr int kPrintZone = 14;

// The print statement under way.
struct PrintTarget {
  WindowData* window = nullptr;
  int pending = 0;
};
PrintTarget g_print;

// True when piece[i] is the first byte of a Shift_JIS pair whose second
// byte is in the piece too.
bool IsPairStart(std::string_view piece, std::size_t i) {
  std::size_t j = 0;
  while (j < i) j += IsSjisLeadByte(static_cast<std::uint8_t>(piece[j])) && j + 1 < piece.size() ? 2 : 1;
  return j == i && i + 1 < piece.size() && IsSjisLeadByte(static_cast<std::uint8_t>(piece[i]));
}

// Stores `count` cells at the cursor: the bytes of `piece` and, past them,
// spaces; then shows them on the window. A lead byte without its second
// byte is stored as a space; at the end of a write (`holdLead`) it is held
// back so that the next write can complete the pair.
void PutCells(WindowData& window, std::string_view piece, int count, bool holdLead) {
  ScreenState& s = window.state;
  const int column = s.cursorColumn, row = s.cursorRow;
  if (count <= 0 || row < 0 || row >= kRows || column < 0) return;
  count = std::min(count, kCellRecordColumns - column);
  // A stored pair that the write covers only half of loses its other half
  // too (a single-byte space), so that no orphaned byte pairs up with its
  // new neighbour when the row is drawn again. The redraw takes it in.
  int first = column, last = column + count - 1;
  if (window.cells) {
    CellRow& cells = (*window.cells)[row];
    auto blank = [&](int c) {
      cells.bytes[c] = ' ';
      cells.doubleByte[c] = 0;
    };
    if (column > 0 && cells.doubleByte[column] == 2) blank(first = column - 1);
    if (last + 1 < kCellRecordColumns && cells.doubleByte[last] == 1) blank(last = last + 1);
  }
  if (window.cells) {
    CellRow& cells = (*window.cells)[row];
    auto store = [&](int i, std::uint8_t byte, std::uint8_t flag) {
      const int c = column + i;
      cells.bytes[c] = byte;
      cells.colours[c] = static_cast<std::uint8_t>(s.textColour);
      cells.attributes[c] = static_cast<std::uint8_t>(s.textAttribute);
      cells.doubleByte[c] = flag;
    };
    const int length = static_cast<int>(piece.size());
    for (int i = 0; i < count;) {
      const std::uint8_t byte = i < length ? static_cast<std::uint8_t>(piece[i]) : ' ';
      if (i < length && IsSjisLeadByte(byte)) {
        if (i + 1 < length && i + 1 < count) {
          store(i, byte, 1);
          store(i + 1, static_cast<std::uint8_t>(piece[i + 1]), 2);
          i += 2;
          continue;
        }
        if (holdLead && i + 1 == length) {
          window.heldLeadByte = byte;
          window.heldColumn = column + i;
          window.heldRow = row;
        }
        store(i++, ' ', 0);
        continue;
      }
      store(i++, byte, 0);
    }
  }
  if (s.sizeKind == kSizeMinimised) return;
  // Text goes onto the window image alone: the parts of it behind the
  // graphics are brought up to date first.
  SettleWindowImage(window);
  const int x = first * s.cellWidth, y = row * s.cellHeight;
  RestoreFromBacking(window, {x, y, (last + 1) * s.cellWidth - 1, y + s.cellHeight - 1});
  if (!window.cells) return;
  const CellRow& cells = (*window.cells)[row];
  std::string_view stored(reinterpret_cast<const char*>(cells.bytes.data()) + first,
                          static_cast<std::size_t>(last - first + 1));
  DrawCellBytes(window.shown, s, x - s.horizontalScroll * s.cellWidth, y - s.verticalScroll * s.cellHeight, stored,
                CellTextRgb(s, static_cast<std::uint8_t>(s.textColour), static_cast<std::uint8_t>(s.textAttribute)));
}

enum class RowClass { kAbove, kInside, kBelow };

RowClass Classify(const ScreenState& s, int row) {
  if (row < s.textWindowTop) return RowClass::kAbove;
  if (row < s.textWindowTop + s.textWindowRows) return RowClass::kInside;
  return RowClass::kBelow;
}

// Moves the TextWindow's rows up by one, on the window and in the
// CellBuffer, and clears its last row.
void ScrollTextWindow(WindowData& window) {
  ScreenState& s = window.state;
  const int top = s.textWindowTop, rows = s.textWindowRows;
  if (rows <= 0) return;
  if (rows > 1 && s.sizeKind != kSizeMinimised) {
    Image& shown = WindowImage(window);
    const int dy = -s.verticalScroll * s.cellHeight;
    const int from = (top + 1) * s.cellHeight + dy, to = (top + rows) * s.cellHeight + dy;
    for (int y = std::max(from, s.cellHeight); y < std::min(to, shown.height); ++y)
      std::memcpy(shown.row(y - s.cellHeight), shown.row(y), static_cast<std::size_t>(shown.width) * sizeof(Pixel));
  }
  if (window.cells) {
    CellBuffer& cells = *window.cells;
    std::move(cells.begin() + top + 1, cells.begin() + top + rows, cells.begin() + top);
  }
  if (window.heldLeadByte) {
    if (window.heldRow > top && window.heldRow < top + rows)
      --window.heldRow;
    else if (window.heldRow == top)
      window.heldLeadByte = 0;
  }
  ClearTextRows(window, top + rows - 1, 1);
}

void AdvanceCursor(WindowData& window, int n) {
  ScreenState& s = window.state;
  const RowClass before = Classify(s, s.cursorRow);
  int column = s.cursorColumn + n;
  int row = s.cursorRow;
  if (column >= s.columns) {
    column = 0;
    ++row;
  }
  if (row >= s.rows || Classify(s, row) != before) {
    switch (before) {
      case RowClass::kInside:
        ScrollTextWindow(window);
        --row;
        break;
      case RowClass::kAbove:
        ClearTextRows(window, 0, s.textWindowTop);
        row = 0;
        break;
      case RowClass::kBelow: {
        const int firstBelow = s.textWindowTop + s.textWindowRows;
        ClearTextRows(window, firstBelow, s.rows - firstBelow);
        row = firstBelow;
        break;
      }
    }
  }
  MoveTextCursor(window, column, row);
}

// Writes a piece without CR or LF at the cursor, wrapping at the row's end.
void WritePiece(WindowData& window, std::string_view piece, bool endOfWrite) {
  ScreenState& s = window.state;
  while (static_cast<int>(piece.size()) > s.columns - s.cursorColumn) {
    const int room = std::max(s.columns - s.cursorColumn, 0);
    // A pair that would straddle the row's end moves on whole; its cell
    // here gets a space.
    const int take = room > 0 && IsPairStart(piece, static_cast<std::size_t>(room - 1)) ? room - 1 : room;
    PutCells(window, piece.substr(0, static_cast<std::size_t>(take)), room, false);
    piece.remove_prefix(static_cast<std::size_t>(take));
    AdvanceCursor(window, s.columns);
  }
  if (piece.empty()) return;
  PutCells(window, piece, static_cast<int>(piece.size()), endOfWrite);
  AdvanceCursor(window, static_cast<int>(piece.size()));
}

// Reads the print item's bytes into the line form for the screen. A zero
// byte ends the item; tabs are expanded once, from the cursor's column, also
// when the item then moves to a new line.
std::string FormatItem(std::string_view item, std::int32_t separator, const ScreenState& s) {
  item = item.substr(0, item.find('\0'));
  auto expandTabs = [&](int column) {
    std::string out;
    for (char byte : item) {
      if (byte == kTab) {
        do {
          out += ' ';
          ++column;
        } while (column % kTabStop != 0);
      } else {
        out += byte;
        ++column;
      }
    }
    return out;
  };
  const int width = s.printWidth;
  int column = s.cursorColumn;
  std::string text = expandTabs(column);
  std::string out;
  if (width != 0 && column != 0 && column + static_cast<long long>(text.size()) > width) {
    out = "\r\n";
    column = 0;
  }
  out += text;
  long long after = column + static_cast<long long>(text.size());
  if (separator == 0) {
    out += "\r\n";
  } else if (separator == 1) {
    const long long next = (after / kPrintZone + 1) * kPrintZone;
    if (width != 0 && (next > width || width - next < kPrintZone))
      out += "\r\n";
    else
      out.append(static_cast<std::size_t>(next - after), ' ');
  }
  return out;
}

}  // namespace

Pixel CellTextRgb(const ScreenState& state, std::uint8_t colour, std::uint8_t attribute) {
  const int code = attribute == 4 ? (colour | 8) : colour;
  return state.textPalette[static_cast<std::size_t>(code & 15)];
}

void DrawCellBytes(Image& image, const ScreenState& state, int x, int y, std::string_view bytes, Pixel colour) {
  const Font* font = GetFont(FontRole::kCell);
  if (!font) return;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const int cellX = x + static_cast<int>(i) * state.cellWidth;
    auto byte = static_cast<std::uint8_t>(bytes[i]);
    if (byte == ' ') continue;
    if (IsSjisLeadByte(byte) && i + 1 < bytes.size()) {
      DrawGlyph(image, GetGlyph(*font, DecodeSjisPair(byte, static_cast<std::uint8_t>(bytes[i + 1])),
                                state.cellWidth, state.cellHeight, true),
                cellX, y, colour);
      ++i;
    } else {
      DrawGlyph(image, GetGlyph(*font, DecodeSjisByte(byte), state.cellWidth, state.cellHeight, false), cellX, y,
                colour);
    }
  }
}

void WriteCellText(WindowData& window, std::string_view bytes) {
  ScreenState& s = window.state;
  HideCaret(window);
  std::string completed;
  if (window.heldLeadByte) {
    // The pair begun at the end of the last write is finished here when this
    // write starts at the cell after its first byte.
    const std::uint8_t lead = window.heldLeadByte;
    window.heldLeadByte = 0;
    const bool lastColumn = window.heldColumn + 1 >= s.columns;
    const int nextColumn = lastColumn ? 0 : window.heldColumn + 1;
    const int nextRow = lastColumn ? window.heldRow + 1 : window.heldRow;
    if (window.heldRow >= 0 && s.cursorColumn == nextColumn && s.cursorRow == nextRow && !bytes.empty() &&
        bytes[0] != kCarriageReturn && bytes[0] != kLineFeedByte) {
      MoveTextCursor(window, window.heldColumn, window.heldRow);
      completed.reserve(bytes.size() + 1);
      completed += static_cast<char>(lead);
      completed += bytes;
      bytes = completed;
    }
  }
  std::size_t start = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != kCarriageReturn && bytes[i] != kLineFeedByte) continue;
    WritePiece(window, bytes.substr(start, i - start), false);
    if (bytes[i] == kCarriageReturn) {
      MoveTextCursor(window, 0, s.cursorRow);
    } else {
      const int column = s.cursorColumn;
      AdvanceCursor(window, s.columns);
      MoveTextCursor(window, column, s.cursorRow);
    }
    start = i + 1;
  }
  WritePiece(window, bytes.substr(start), true);
  PresentWindow(window);
  UpdateCaret(window);
}

void LineFeed(WindowData& window, int n) {
  HideCaret(window);
  AdvanceCursor(window, n);
  PresentWindow(window);
  UpdateCaret(window);
}

void SetTextCursor(std::int32_t target, std::int32_t column, std::int32_t row, std::int16_t caretSwitch,
                   std::int32_t given) {
  // Checks 1-3: the target; 4: the state; 5-7: column, row, caret switch.
  WindowData* window = ResolveTarget(target, errors::Detail(kSetTextCursorOperation, 1));
  if (!window) return;
  ScreenState& s = window->state;
  if ((given & 1) && (column < 0 || column >= s.columns)) {
    errors::RaiseRuntimeError(errors::kBadArgument, errors::Detail(kSetTextCursorOperation, 5));
    return;
  }
  if ((given & 2) && (row < 0 || row >= s.rows)) {
    errors::RaiseRuntimeError(errors::kBadArgument, errors::Detail(kSetTextCursorOperation, 6));
    return;
  }
  const auto caret = static_cast<std::uint16_t>(caretSwitch);
  if ((given & 4) && caret > 1) {
    errors::RaiseRuntimeError(errors::kBadArgument, errors::Detail(kSetTextCursorOperation, 7));
    return;
  }
  if ((given & 4) && static_cast<std::int32_t>(caret) != s.caretShown) {
    HideCaret(*window);
    s.caretShown = caret;
  }
  // Places the caret at the new cell when it is shown.
  MoveTextCursor(*window, (given & 1) ? column : s.cursorColumn, (given & 2) ? row : s.cursorRow);
}

void BeginScreenPrint(std::int32_t target) {
  WindowData* window = ResolveTarget(target, errors::Detail(kBeginScreenPrintOperation, 1));
  if (!window) return;
  g_print.window = window;
  g_print.pending = 0;
}

void PrintStringItem(std::int32_t separator) {
  data::StringValue item = data::TakeString();
  std::string work;
  try {
    work.reserve(item.size() + 4096);
  } catch (const std::bad_alloc&) {
    errors::RaiseRuntimeError(errors::kNoWorkingMemory, errors::Detail(kPrintStringItemOperation, 1));
    return;
  }
  work.assign(item);
  item = data::StringValue();
  WindowData* window = g_print.window;
  if (!window || window != MainWindow()) {
    errors::RaiseRuntimeError(errors::kSystemCallFailed, errors::Detail(kPrintStringItemOperation, 2));
    return;
  }
  WriteCellText(*window, FormatItem(work, separator, window->state));
  g_print.pending = 0;
}

void EndScreenPrint() {}

void ResetScreenPrint() { g_print = PrintTarget{}; }

}  // namespace bomp::screen
