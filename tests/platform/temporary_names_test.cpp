// The names of the temporaries a replacement writes beside its target, as
// both systems' files.cpp make and recognise them.
#include <gtest/gtest.h>

#include "platform/files.h"

namespace bomp::platform {
namespace {

TEST(TemporaryNames, BesideTheTargetHiddenAndNumberedByTheirWriter) {
  struct Case {
    const char* target;
    const char* separators;
    const char* want;
  };
  for (const Case& c : {
           Case{"score", "/", ".score.writing-42-7.tmp"},
           Case{"/home/p/score", "/", "/home/p/.score.writing-42-7.tmp"},
           Case{"C:\\Games\\score", "\\/", "C:\\Games\\.score.writing-42-7.tmp"},
           Case{"C:/Games\\sub/score", "\\/", "C:/Games\\sub/.score.writing-42-7.tmp"},
           Case{"a\\score", "/", ".a\\score.writing-42-7.tmp"},  // a backslash is a letter on POSIX
       }) {
    EXPECT_EQ(TemporaryName(c.target, c.separators, 42, 7), c.want) << c.target;
  }
  EXPECT_EQ(TemporaryDirectory("/home/p/score", "/"), "/home/p/");
  EXPECT_EQ(TemporaryPrefix("/home/p/score", "/"), ".score.writing-");
}

TEST(TemporaryNames, TheWriterIsReadFromTheTargetsTemporariesOnly) {
  const std::string prefix = TemporaryPrefix("dir/score", "/");
  struct Case {
    const char* name;
    unsigned long writer;
  };
  for (const Case& c : {
           Case{".score.writing-1234-99.tmp", 1234},
           Case{".score.writing-4294967295-1.tmp", 4294967295UL},
           Case{".score.writing-4294967296-1.tmp", 0},  // more than a process number
           Case{".score.writing-12345678901-1.tmp", 0},
           Case{".score.writing--1.tmp", 0},
           Case{".score.writing-+5-1.tmp", 0},
           Case{".score.writing-12a-1.tmp", 0},
           Case{".score.writing-1234-99.tmpx", 0},
           Case{".other.writing-1234-99.tmp", 0},
           Case{"score", 0},
       }) {
    EXPECT_EQ(TemporaryWriter(c.name, prefix), c.writer) << c.name;
  }
  // What a writer names is what the next writer recognises.
  EXPECT_EQ(TemporaryWriter(TemporaryName("score", "/", 31337, 5), prefix), 31337u);
}

}  // namespace
}  // namespace bomp::platform
