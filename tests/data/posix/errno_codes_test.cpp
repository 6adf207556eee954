// POSIX errors: from errno to the system code, and on to the error number.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <tuple>

#include "errors/system_error.h"
#include "platform/files.h"

namespace bomp {
namespace {

// Follows errno values through two steps: errno and the kind of operation give a system code, and
// that code gives the error number. The second step starts from the table's code, not from the
// first step's result, so that each step fails on its own. The kind matters: EIO becomes 30 and
// then 54 on a read, but 29 and then 67 on a write.
TEST(SystemErrorTest, PosixErrorsBecomeTheirSystemCodes) {
  using platform::IoKind;
  const std::tuple<int, IoKind, std::uint32_t, std::int16_t> cases[] = {
      {ENOENT, IoKind::Open, 2, 63},  {ENOTDIR, IoKind::Open, 3, 63}, {EACCES, IoKind::Open, 5, 75},
      {EPERM, IoKind::Open, 5, 75},   {EISDIR, IoKind::Open, 5, 75},  {EMFILE, IoKind::Open, 4, 66},
      {ENOMEM, IoKind::Open, 8, 7},   {EROFS, IoKind::Open, 19, 73},  {EBUSY, IoKind::Open, 32, 75},
      {EWOULDBLOCK, IoKind::Open, 32, 75}, {EEXIST, IoKind::Open, 80, 64},
      {ENOSPC, IoKind::Write, 112, 67}, {EDQUOT, IoKind::Write, 112, 67},
      {EINVAL, IoKind::Open, 87, 5},  {ENAMETOOLONG, IoKind::Open, 123, 55},
      {EIO, IoKind::Read, 30, 54},    {EIO, IoKind::Write, 29, 67},   {EPROTO, IoKind::Open, 31, 27},
  };
  for (auto [error, kind, code, number] : cases) {
    EXPECT_EQ(platform::SystemCodeFromErrno(error, kind), code) << error;
    EXPECT_EQ(errors::MapSystemError(code), number) << error;
  }
}

}  // namespace
}  // namespace bomp
