// The key queue, the key messages and the script's key and wait operations.
#include <gtest/gtest.h>

#include "data/strings.h"
#include "frame/errors.h"
#include "frame/frame_harness.h"
#include "frame/key_messages.h"
#include "frame/keys.h"
#include "screen/screen_window.h"
#include "frame/run_state.h"
#include "frame/statements.h"
#include "frame/quit.h"

namespace bomp::test {
namespace {

namespace vk = platform::vk;
using frame::InkeyString;
using frame::InputChars;

class KeysTest : public FrameTest {
 protected:
  // InkeyString and InputChars return nothing themselves; their result is fetched with
  // data::TakeString, which has to follow each call.
  std::string Inkey() {
    InkeyString(0);
    return data::TakeString();
  }
  std::string Input(std::uint32_t count) {
    InputChars(0, count);
    return data::TakeString();
  }
  frame::KeyQueue& Keys() { return frame::State().keys; }
};

// Equal read and write positions mean an empty queue, so the ring holds at most 255 bytes; one
// more would make it look empty. Starting at 200, for example, the write position wraps round to
// 199 after 255 bytes, just behind the read position. The starts 0 and 255 put the wrap at the
// edges.
TEST_F(KeysTest, AFullQueueDropsTheNewByteWithABeepWhereverTheReadPositionStands) {
  for (int start : {0, 1, 128, 200, 255}) {
    frame::KeyQueue& q = Keys();
    q.readPosition = q.writePosition = static_cast<std::uint8_t>(start);
    const int beepsBefore = platform_.BeepCount();
    // The values run from 5 to 254 and then start again at 5, which keeps clear of 0, which
    // InkeyString hands out as an empty string, and of 3, the break.
    for (int i = 0; i < 255; ++i) frame::PutKey(q, static_cast<std::uint8_t>(i % 250 + 5));
    EXPECT_EQ(platform_.BeepCount() - beepsBefore, 0) << start;
    frame::OnChar(*Main(), 'x');
    EXPECT_EQ(platform_.BeepCount() - beepsBefore, 1) << start;
    std::string got;
    for (int i = 0; i < 255; ++i) got += Inkey();
    for (int i = 0; i < 255; ++i) {
      // The cast undoes the sign of char: 254 would otherwise compare as -2 where char is signed.
      ASSERT_EQ(static_cast<std::uint8_t>(got[i]), i % 250 + 5) << start << " " << i;
    }
    // Had the x been stored as well, a byte would still be left here.
    EXPECT_FALSE(frame::HasKey(q)) << start;
  }
}

TEST_F(KeysTest, KeysWithoutACharacterPutTheirCodes) {
  // An empty expected string means that the key puts no byte in the queue. The letter and the
  // space are among these: their bytes come as character events through OnChar, and a code from
  // the key press too would double them.
  struct Case {
    int key;
    const char* expected;  // as InkeyString hands it out
  } cases[] = {
      {vk::Clear, "\x0c"}, {vk::Prior, "\x13"},   {vk::Next, "\x14"},  {vk::End, "\x15"},
      {vk::Home, "\x0b"},  {vk::Left, "\x1d"},    {vk::Up, "\x1e"},    {vk::Right, "\x1c"},
      {vk::Down, "\x1f"},  {vk::Execute, "\x0d"}, {vk::Insert, "\x12"}, {vk::Delete, "\x7f"},
      {vk::F1, ""},        {vk::F10, ""},         {vk::F12, ""},       {vk::Shift, ""},
      {vk::Control, ""},   {'A', ""},             {vk::Space, ""},
  };
  for (const Case& c : cases) {
    frame::OnKeyDown(*Main(), c.key);
    EXPECT_EQ(Inkey(), c.expected) << c.key;
    EXPECT_FALSE(frame::HasKey(Keys())) << c.key;
    // Releases Shift and Control, whose held state would otherwise carry over into the next case.
    frame::OnKeyUp(*Main(), c.key);
  }
}

TEST_F(KeysTest, HomeGivesElevenAndTwelveWhileShiftIsHeld) {
  frame::OnKeyDown(*Main(), vk::Home);
  frame::OnKeyDown(*Main(), vk::Shift);
  frame::OnKeyDown(*Main(), vk::Home);
  frame::OnKeyDown(*Main(), vk::Control);
  frame::OnKeyUp(*Main(), vk::Shift);
  // Only Control is still held, so its bit is 2. The third Home is pressed in this state and gives
  // 11 again: Shift alone makes the difference.
  EXPECT_EQ(Keys().modifiers, 2);
  frame::OnKeyDown(*Main(), vk::Home);
  frame::OnKeyUp(*Main(), vk::Control);
  EXPECT_EQ(Keys().modifiers, 0);
  EXPECT_EQ(Inkey(), "\x0b");
  EXPECT_EQ(Inkey(), "\x0c");
  EXPECT_EQ(Inkey(), "\x0b");
}

TEST_F(KeysTest, ADoubleByteCharacterIsQueuedAsTwoBytes) {
  Queue(Char(0x82));
  Queue(Char(0xA0));  // "あ"
  EXPECT_EQ(Input(2), "\x82\xa0");
}

TEST_F(KeysTest, AZeroByteIsConsumedByInkeyAndStoredByInputChars) {
  frame::OnChar(*Main(), 0);
  frame::OnChar(*Main(), 'a');
  // An empty result can thus mean a zero byte taken from the queue as well as an empty queue; the
  // second call shows that the zero was consumed.
  EXPECT_EQ(Inkey(), "");
  EXPECT_EQ(Inkey(), "a");
  Queue(Char(0));
  Queue(Char('b'));
  // The length is given because the literal begins with a zero byte, at which a plain conversion
  // would stop.
  EXPECT_EQ(Input(2), std::string("\0b", 2));
}

TEST_F(KeysTest, InkeyNeverWaitsNorServicesTheWindow) {
  Queue(Char('a'));
  // The event is still with the platform: it reaches the key queue only when the window is
  // serviced, and InkeyString does not do that.
  EXPECT_EQ(Inkey(), "");
  EXPECT_EQ(platform_.PollCount() + platform_.WaitCount(), 0);
}

TEST_F(KeysTest, InputCharsCounts) {
  EXPECT_EQ(Input(0), "");
  EXPECT_EQ(platform_.WaitCount(), 0);
  Queue(Char('q'));
  EXPECT_EQ(Input(1), "q");
  std::string typed;
  for (int i = 0; i < 300; ++i) typed += static_cast<char>('a' + i % 26);
  QueueText(typed);
  EXPECT_EQ(Input(300), typed);  // more than the ring holds: read while typed
}

TEST_F(KeysTest, InputCharsWithANegativeCountRaisesError5) {
  // Answers the end-of-run prompt that follows the error report.
  Queue(Char(' '));
  Run([] {
    frame::SetStatementNumber(41);
    // The count is passed unsigned, as 0xFFFFFFFF, yet has to be taken as negative and refused,
    // not waited for.
    frame::InputChars(0, static_cast<std::uint32_t>(-1));
  });
  ASSERT_TRUE(frame::LastRaisedError());
  EXPECT_EQ(frame::LastRaisedError()->number, 5);
  // The error record splits the detail into its high byte, 0x49, as FUNC and its low byte, 4, as
  // INFO.
  EXPECT_EQ(frame::LastRaisedError()->detail, 0x4904u);
}

TEST_F(KeysTest, TheWindowClosedWhileInputCharsWaitsEndsTheRunInsideTheWait) {
  std::string result = "<unset>";
  int after = 0;
  QueueLater(Char('a'));
  QueueLater(Close());
  Run([&] {
    frame::ServiceStatement();  // the first servicing; 'a' and the close come during the wait
    frame::SetStatementNumber(20);
    frame::InputChars(0, 2);
    // Never reached: the script would otherwise draw on the vanished window.
    result = data::TakeString();
    ++after;
  });
  EXPECT_EQ(result, "<unset>");
  EXPECT_EQ(after, 0);
  // A close is an ordinary end of the run, so neither an error nor a box is left behind.
  EXPECT_FALSE(frame::LastRaisedError());
  EXPECT_TRUE(platform_.MessageBoxes().empty());
}

TEST_F(KeysTest, TheKeyOperationsRaise1000WithoutTheWindow) {
  platform_.ForgetMessageBoxes();
  Run([] {
    frame::ServiceStatement();
    frame::SetStatementNumber(30);
    // With the window gone the report takes the form of a box and no prompt follows, so no key is
    // queued for this run.
    frame::CloseMainWindow();
    frame::InkeyString(0);
  });
  ASSERT_TRUE(frame::LastRaisedError());
  EXPECT_EQ(frame::LastRaisedError()->number, 1000);
  EXPECT_EQ(frame::LastRaisedError()->detail, 0x4B01u);
  ASSERT_EQ(platform_.MessageBoxes().size(), 1u);
  EXPECT_EQ(platform_.MessageBoxes()[0].icon, platform::BoxIcon::Warning);
}

TEST_F(KeysTest, PauseBounds) {
  frame::Pause(0);
  frame::Pause(1);
  frame::Pause(65535);
  // One unit is 10 ms, so the largest pause, 65535, sleeps 655350 ms.
  EXPECT_EQ(platform_.Sleeps(), (std::vector<std::uint32_t>{0, 10, 655350}));
  for (int n : {65536, -1}) {
    // Clears the error of the round before, which would otherwise satisfy the checks below.
    frame::ResetRunState();
    platform_.ForgetMessageBoxes();
    static int pause;
    pause = n;
    Run([] { frame::Pause(pause); });
    ASSERT_TRUE(frame::LastRaisedError()) << n;
    EXPECT_EQ(frame::LastRaisedError()->number, 5);
    EXPECT_EQ(frame::LastRaisedError()->detail, 0x8E01u);
    // Still the three sleeps from above: a refused value raises its error before any sleeping.
    EXPECT_EQ(platform_.Sleeps().size(), 3u);
  }
}

// The rows of the interrupted prompt: "中断しました NAME[n行] ", then the request.
std::vector<std::string> InterruptedPrompt(const std::string& name, int statement) {
  // 中断しました, 行 and 任意のキーを押してください in Shift_JIS.
  return {"",
          std::string("\x92\x86\x92\x66\x82\xb5\x82\xdc\x82\xb5\x82\xbd") + " " + name + "[" +
              std::to_string(statement) + "\x8d\x73] ",
          "\x94\x43\x88\xd3\x82\xcc\x83\x4c\x81\x5b\x82\xf0\x89\x9f\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2"};
}

TEST_F(KeysTest, CtrlCDuringALoopIsActedOnAfterTheServicingThatDeliversIt) {
  int statements = 0;
  Run([&] {
    frame::RegisterProgramName("BOMP");
    for (std::uint16_t n = 100;; ++n) {
      frame::ServiceStatement();
      frame::SetStatementNumber(n);
      // The window is polled at the 1st servicing and next at the 12th. A break queued during the
      // 3rd statement therefore lies unseen through statements 4 to 11, numbered 103 to 110. The
      // 12th servicing ends the run before number 111 is set, so the prompt names 110.
      if (++statements == 3) {
        Queue(Char(3));
        QueueLater(Char('k'));  // typed while the prompt waits
      }
    }
  });
  EXPECT_EQ(statements, 11);  // the 12th servicing delivered it
  ExpectTextAtEnd(InterruptedPrompt("BOMP", 110), 0, 3);
  EXPECT_EQ(Main(), nullptr);
}

TEST_F(KeysTest, CtrlCWhileInputCharsWaitsShowsItsStatement) {
  // The a counts as the first of the five characters, the break ends the wait with four still to
  // come, and the z answers the prompt.
  QueueLater(Char('a'));
  QueueLater(Char(3));
  QueueLater(Char('z'));
  Run([] {
    frame::RegisterProgramName("BOMP");
    frame::ServiceStatement();
    frame::SetStatementNumber(30);
    frame::InputChars(0, 5);
    ADD_FAILURE() << "the break ends the run";
  });
  ExpectTextAtEnd(InterruptedPrompt("BOMP", 30), 0, 3);
}

}  // namespace
}  // namespace bomp::test
