// Statements 109 to 150: the best totals in the score file, the results
// screen, and the jump back to the title.
#include "game/script.h"
#include "game/state.h"
#include "game/statement.h"
#include "game/texts.h"

namespace bomp::game {

void Results() {
  S(109);
  S(110); rt::ClearScreen(0, 0);
  S(112); rt::PlaceStringConstant(text::kScoreFile); rt::OpenFile(1, 3, 1, false, 0);
  // Takes the three totals from the first line of the file; they are expected in descending order.
  S(113); rt::SelectInputFile(1); rt::InputFromFile({&best1, &best2, &best3});
  S(114); rt::CloseFile({1});
  S(115); total = bluePoints + redPoints;
  // Inserts the new total by shifting the lower ones down, last place first so that none is
  // overwritten too early. With 900, 600 and 300, a total of 700 gives 900, 700 and 600. The
  // comparisons are strict, so a total equal to a listed one changes nothing.
  S(116); if (And({total < best2, total > best3})) {
    S(117); best3 = total;
  } else {
    S(118); if (And({total < best1, total > best2})) {  // ELSEIF
      S(119); best3 = best2; Clause(); best2 = total;
    } else {
      S(120); if (total > best1) {  // ELSEIF
        S(121); best3 = best2; Clause(); best2 = best1; Clause(); best1 = total;
      }
    }
  }
  S(122);  // END IF
  S(123); rt::PlaceStringConstant(text::kScoreFile); rt::OpenFile(11, 1, 1, false, 0);
  // Writes ten lines, with best1 raised by 300 after each: 900 is followed by 1200 and ends at
  // 3600. Only the first line holds the real totals, and it is the one read back above.
  S(124); writePass = 1;  // FOR writePass = 1 TO 10
  do {
    S(125); rt::SelectOutputFile(1); rt::WriteFileItem(best1, true); rt::WriteFileItem(best2, true); rt::WriteFileItem(best3, false); rt::EndFileLine();
    S(126); best1 = best1 + 300;
    S(128);  // NEXT writePass
  } while (Next(writePass, 1, 10));
  // Takes off the ten raises of 300, so that the screen shows the true best total.
  S(129); best1 = best1 - 3000;
  S(130); rt::CloseFile({1});
  S(132); Text(150, 10, text::kResults, 3, 3, 13);
  S(133); Line({0, 65, 650, 65, 15});
  S(134); Text(70, 70, text::kYourPoints, 2, 3, 7);
  S(135); FilledBox({10, 125, 630, 180, 15, 14});
  S(136); LabelledNumber(10, 130, text::kRedPoints, redPoints, 2, 3, 5);
  S(137); LabelledNumber(200, 130, text::kBluePoints, bluePoints, 2, 3, 3);
  S(138); rt::PlaceStringConstant(text::kTotalPoints); rt::StrOfValue(redPoints + bluePoints); rt::ConcatStrings(); DrawStackedText(400, 130, 2, 3, 6);
  // Draws 51 rays from one point; the high scores come afterwards so that they lie on top of the
  // fan.
  S(140); rayX = -200;  // FOR rayX = -200 TO 800 STEP 20
  do {
    S(141); Line({320, 430, rayX, 200, 6});
    S(142);  // NEXT rayX
  } while (Next(rayX, 20, 800));
  S(143); Text(100, 200, text::kHighScores, 4, 3, 11);
  S(144); LabelledNumber(200, 250, text::kFirst, best1, 4, 3, 13);
  S(145); LabelledNumber(200, 300, text::kSecond, best2, 4, 3, 11);
  S(146); LabelledNumber(200, 350, text::kThird, best3, 4, 3, 15);
  S(147);
  S(148); Text(150, 412, text::kPressAnyKey, 2, 1, 15);
  S(149); rt::InputChars(0, 1); rt::AssignString(anyKey);
  S(150);  // GOTO 10
}

}  // namespace bomp::game
