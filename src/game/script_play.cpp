// Statements 23 to 108: the play field and the play loop, one tick a pass.
#include "game/script.h"
#include "game/state.h"
#include "game/statement.h"
#include "game/texts.h"

namespace bomp::game {

// Refills the piece entries for every play, since Start creates the arrays only once.
void PlaySetUp() {
  S(23); rt::ClearScreen(0, 0);
  S(24); redPoints = 0; Clause(); bluePoints = 0; Clause(); total = 0;
  S(25); pieceCount = 8;
  S(26); steering = 1;
  S(27); ticksLeft = 3000;
  S(28); piece = 1; const Value lastPiece = pieceCount;  // FOR piece = 1 TO pieceCount
  do {
    // Staggers the entry: the pieces start 100 to 800 pixels above the screen, so at one pixel per
    // tick they follow each other 100 ticks apart.
    S(29); pieceY[piece] = piece * -100;
    S(30); pieceX[piece] = 300;
    S(31); pieceStepY[piece] = 1; Clause(); pieceStepX[piece] = 0;
    S(32); pieceColour[piece] = RandomUpTo(2);
    S(33); OneLineIf(33, pieceColour[piece] == 1, [] { pieceColour[piece] = 3; }, [] { pieceColour[piece] = 5; });
    S(34);  // NEXT piece
  } while (Next(piece, 1, lastPiece));
  // Leaves the path of the pieces free: the slide row at y 200 to 230 and the lanes at x 100 to
  // 130 and 500 to 530. MovePiece erases with colour 0, which would cut into anything painted
  // there.
  S(36); FilledBox({131, 231, 499, 440, 4, 4});
  S(37); FilledBox({0, 0, 299, 30, 14, 14});
  S(38); FilledBox({331, 0, 640, 30, 14, 14});
  S(39); Locate(36, 13); Clause(); Print(text::kDirection);
  S(40); Text(300, 250, text::kLeftArrow, 3, 3, 7);
  S(41); FilledBox({30, 350, 80, 420, 15, 0});
  S(42); FilledBox({550, 350, 600, 420, 15, 0});
  S(43); FilledBox({180, 390, 210, 420, 3, 3});
  S(44); Text(130, 380, text::kLeftArrow, 3, 3, 3);
  S(45); FilledBox({420, 390, 450, 420, 5, 5});
  S(46); Text(450, 380, text::kRightArrow, 3, 3, 5);
  S(47); Locate(30, 18); Clause(); Print(text::kTimeLeft);
  S(48); rt::StrOfSingle(bluePoints); DrawStackedText(150, 350, 1, 2, 7);
  S(49); rt::StrOfSingle(redPoints); DrawStackedText(430, 350, 1, 2, 7);
}

namespace {

// Statements 78 to 106 for one piece: move it, steer it, score its gates and hand
// an arrival to ArrivalCheck.
void MovePiece() {
  // Clearing the old edges is enough, because the new box, one pixel further, covers the rest. A
  // larger step would leave a trail.
  S(78); HollowBox({pieceX[piece], pieceY[piece], Plus30(pieceX[piece]), Plus30(pieceY[piece]), 0});
  S(79); pieceX[piece] = pieceX[piece] + pieceStepX[piece];
  S(80); pieceY[piece] = pieceY[piece] + pieceStepY[piece];
  S(81); FilledBox({pieceX[piece], pieceY[piece], Plus30(pieceX[piece]), Plus30(pieceY[piece]), Code(pieceColour[piece]), Code(pieceColour[piece])});
  // Stays true during the whole slide, so steering is read again each tick and a flip turns the
  // piece around midway.
  S(83); if (pieceY[piece] == 200) {
    S(84); pieceStepY[piece] = 0;
    S(85); OneLineIf(85, steering == 1, [] { pieceStepX[piece] = -1; }, [] { pieceStepX[piece] = 1; });
  }
  S(86);  // END IF
  // Must follow the test above, which still holds at the end of the slide and would otherwise stop
  // the fall again.
  S(88); OneLineIf(88, Or({pieceX[piece] == 100, pieceX[piece] == 500}), [] { pieceStepX[piece] = 0; Clause(); pieceStepY[piece] = 1; });
  // Row 399 lies just above an arrived piece, which stays drawn from y 400 down. A falling piece
  // covers it while its y is 369 to 399. The check runs in the call of every piece, so one blue
  // piece alone in the left gate earns 31 ticks times 8 calls, 248 points.
  S(90); leftGateColour = PixelColour(115, 399);
  S(91); rightGateColour = PixelColour(515, 399);
  S(93); if (leftGateColour == 3) {
    S(94); bluePoints = bluePoints + 1;
    S(95); FilledBox({155, 350, 190, 380, 4, 4});
    S(96); rt::StrOfSingle(bluePoints); DrawStackedText(150, 350, 1, 2, 7);
  } else {
    S(97); if (rightGateColour == 5) {  // ELSEIF
      S(98); redPoints = redPoints + 1;
      S(99); FilledBox({435, 350, 470, 380, 4, 4});
      S(100); rt::StrOfSingle(redPoints); DrawStackedText(430, 350, 1, 2, 7);
    }
  }
  S(101);  // END IF
  // Comes after the drawing, so that ArrivalCheck finds the colour of this piece at y 400.
  S(104); if (pieceY[piece] == 400) {
    S(105); rt::CallSubroutine(ArrivalCheck, "ArrivalCheck");
  }
  S(106);  // END IF
}

}  // namespace

void PlayLoop() {
  S(52);  // WHILE 1
  for (;;) {
    S(54); ticksLeft = ticksLeft - 1;
    S(55); FilledBox({250, 355, 375, 395, 4, 4});
    S(56); rt::StrOfValue(ticksLeft / 100); DrawStackedText(230, 350, 3, 3, 7);
    // Leaves before the pieces move, so a countdown from 3000 gives 2999 moves.
    S(57); if (ticksLeft == 0) {
      S(58); Text(10, 50, text::kTimeUp, 8, 15, 8);
      S(59); Text(13, 53, text::kTimeUp, 8, 15, 7);
      S(60); rt::InputChars(0, 1); rt::AssignString(anyKey); Clause(); return;  // GOTO 109
    }
    S(61);  // END IF
    S(64); rt::InkeyString(0); rt::AssignString(keyPressed);
    S(65); if (Equals(keyPressed, text::kSpace)) {
      S(66); OneLineIf(66, steering == 1, [] { steering = 2; }, [] { steering = 1; });
      S(67); FilledBox({300, 260, 350, 290, 4, 4});
      S(68); if (steering == 1) {
        S(69); Text(300, 250, text::kLeftArrow, 3, 3, 7);
      }
      S(70);  // END IF
      S(71); if (steering == 2) {
        S(72); Text(300, 250, text::kRightArrow, 3, 3, 7);
      }
      S(73);  // END IF
    }
    S(74);  // END IF
    S(75); rt::Pause(1);
    // MovePiece and ArrivalCheck find their piece through this global counter, so neither may
    // change it.
    S(77); piece = 1; const Value lastPiece = pieceCount;  // FOR piece = 1 TO pieceCount
    do {
      MovePiece();
      S(107);  // NEXT piece
    } while (Next(piece, 1, lastPiece));
    S(108);  // WEND
  }
}

}  // namespace bomp::game
