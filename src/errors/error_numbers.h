// The run-time error numbers that operations raise. The texts beside them are
// what the error-message library says for each.
#pragma once

#include <cstdint>

namespace bomp::errors {

enum ErrorNumber : std::int16_t {
  kNoError = 0,                     // never reported
  kReturnWithoutCall = 3,           // 呼び出しのない戻りです
  kBadArgument = 5,                 // 引数の値が正しくありません
  kOverflow = 6,                    // 数値があふれました
  kOutOfMemory = 7,                 // メモリが足りません
  kSubscriptOutOfRange = 9,         // 添字が範囲を超えています
  kArrayAlreadyDefined = 10,        // 配列はもう定義されています
  kDivisionByZero = 11,             // ゼロで割りました
  kTypeMismatch = 13,               // 値の種類が合いません
  kStringTooLong = 15,              // 文字列が長すぎます
  kStringExpressionTooComplex = 16, // 文字列の式が複雑すぎます (the string operand stack is full)
  kSystemCallFailed = 27,           // システムの呼び出しに失敗しました
  kOperationNotPossible = 28,       // この操作はできません
  kSubroutinesTooDeep = 32,         // サブルーチンの呼び出しが深すぎます
  kBadFileNumber = 50,              // ファイル番号が正しくありません
  kWrongFileMode = 51,              // ファイルのモードが違います
  kFileNumberInUse = 52,            // ファイル番号はもう使われています
  kBadFileSpecification = 53,       // ファイルの指定が正しくありません
  kReadPastEnd = 54,                // ファイルの終わりを越えて読みました
  kBadFileName = 55,                // ファイル名が正しくありません
  kFileNotOpen = 57,                // ファイルが開かれていません
  kBadField = 58,                   // ファイルの中身が正しくありません (a field that is no number)
  kDriveLocked = 59,                // ドライブがロックされています
  kDeviceUnavailable = 60,          // 装置が使えません
  kFileNameTooLong = 61,            // ファイル名が長すぎます
  kFileNotFound = 63,               // ファイルが見つかりません
  kFileExists = 64,                 // ファイルがすでにあります
  kTooManyOpenFiles = 66,           // 開いているファイルが多すぎます
  kDiskNotWritable = 67,            // ディスクに書き込めません
  kDiskReadWrite = 71,              // ディスクを読み書きできません
  kDriveUnavailable = 72,           // ドライブが使えません
  kWriteProtected = 73,             // 書き込みが禁止されています
  kAccessDenied = 75,               // ファイルにアクセスできません
  kNotNow = 76,                     // いまはこの操作ができません
  kNoWorkingMemory = 89,            // 作業用のメモリが足りません
  kBadCharacterSequence = 90,       // 文字の並びが正しくありません
  kNoWindow = 1000,                 // ウィンドウがありません
  kWrongWindowKind = 1002,          // この種類のウィンドウには使えません
  kBadWindow = 1006,                // ウィンドウの指定が正しくありません
};

}  // namespace bomp::errors
