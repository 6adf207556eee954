// The game's texts as the Shift_JIS bytes the run-time draws, prints and
// compares. Each constant carries its text in a comment.
#pragma once

#include <string_view>

namespace bomp::game::text {

using namespace std::string_view_literals;

inline constexpr auto kProgramName = "\x82\xdb\x82\xc9\x82\xe7\x82\xc4" "BOMP"sv;  // ぽにらてBOMP

// Title screen.
inline constexpr auto kTitle = "\x82\xdb \x82\xc9 \x82\xe7 \x82\xc4"sv;  // ぽ に ら て
inline constexpr auto kBomp = "BOMP"sv;
inline constexpr auto kSpaceToStart =  // スペースでスタート
    "\x83\x58\x83\x79\x81\x5b\x83\x58\x82\xc5\x83\x58\x83\x5e\x81\x5b\x83\x67"sv;
inline constexpr auto kAllBySpace =  // 操作はすべて「スペース」
    "\x91\x80\x8d\xec\x82\xcd\x82\xb7\x82\xd7\x82\xc4\x81\x75\x83\x58\x83\x79\x81\x5b\x83\x58\x81\x76"sv;

// Play field.
inline constexpr auto kDirection = "\x93\xae\x82\xad\x8c\xfc\x82\xab"sv;           // 動く向き
inline constexpr auto kTimeLeft = "\x8e\x63\x82\xe8\x8e\x9e\x8a\xd4\x81\xab"sv;    // 残り時間↓
inline constexpr auto kLeftArrow = "\x81\xa9"sv;                                   // ←
inline constexpr auto kRightArrow = "\x81\xa8"sv;                                  // →
inline constexpr auto kTimeUp = "\x82\xbb\x82\xb1\x82\xdc\x82\xc5\x81\x49"sv;      // そこまで！
inline constexpr auto kSpace = " "sv;
inline constexpr auto kRight = "\x81\x9b"sv;                                       // ○
inline constexpr auto kWrong = "\x81\x7e"sv;                                       // ×

// Results screen.
inline constexpr auto kScoreFile = "score"sv;
inline constexpr auto kResults = "\x8c\x8b\x81\x40\x89\xca\x81\x40\x94\xad\x81\x40\x95\x5c"sv;  // 結　果　発　表
inline constexpr auto kYourPoints =  // ＜　あ　な　た　の　得　点　＞
    "\x81\x83\x81\x40\x82\xa0\x81\x40\x82\xc8\x81\x40\x82\xbd\x81\x40\x82\xcc\x81\x40\x93\xbe\x81\x40\x93\x5f\x81\x40\x81\x84"sv;
inline constexpr auto kRedPoints = "\x90\xd4\x82\xcc\x93\x5f"sv;    // 赤の点
inline constexpr auto kBluePoints = "\x90\xc2\x82\xcc\x93\x5f"sv;   // 青の点
inline constexpr auto kTotalPoints = "\x8d\x87\x8c\x76\x93\x5f"sv;  // 合計点
inline constexpr auto kHighScores = "\x83\x6e \x83\x43 \x83\x58 \x83\x52 \x83\x41"sv;  // ハ イ ス コ ア
inline constexpr auto kFirst = "1\x81\x41"sv;   // 1、
inline constexpr auto kSecond = "2\x81\x41"sv;  // 2、
inline constexpr auto kThird = "3\x81\x41"sv;   // 3、
inline constexpr auto kPressAnyKey =  // 何かキーを押してください。
    "\x89\xbd\x82\xa9\x83\x4c\x81\x5b\x82\xf0\x89\x9f\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81\x42"sv;

}  // namespace bomp::game::text
