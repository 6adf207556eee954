// The frame's own texts in the window, as Shift_JIS bytes (the UTF-8 form is
// in the comment beside each).
#pragma once

namespace bomp::frame::texts {

// "行" (the statement-number unit)
inline constexpr char kLineUnit[] = "\x8d" "\x73";
// "行]:エラー["
inline constexpr char kErrorAfterStatement[] = "\x8d" "\x73" "]:" "\x83" "\x47" "\x83" "\x89" "\x81" "\x5b" "[";
// "\r\n中断しました"
inline constexpr char kInterrupted[] =
    "\r\n" "\x92" "\x86" "\x92" "\x66" "\x82" "\xb5" "\x82" "\xdc" "\x82" "\xb5" "\x82" "\xbd";
// "\r\n任意のキーを押してください"
inline constexpr char kPressAnyKey[] =
    "\r\n" "\x94" "\x43" "\x88" "\xd3" "\x82" "\xcc" "\x83" "\x4c" "\x81" "\x5b" "\x82" "\xf0"
    "\x89" "\x9f" "\x82" "\xb5" "\x82" "\xc4" "\x82" "\xad" "\x82" "\xbe" "\x82" "\xb3" "\x82" "\xa2";

}  // namespace bomp::frame::texts
