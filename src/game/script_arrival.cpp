// Statements 155 to 176: ArrivalCheck, called at 105 for the piece that has
// just come to rest in a bin. Judges both bins by their pixels, marks them and
// sends the piece back to the entry column as a new one.
#include "game/script.h"
#include "game/state.h"
#include "game/statement.h"
#include "game/texts.h"

namespace bomp::game {

void ArrivalCheck() {
  S(155);
  S(156); leftBinColour = PixelColour(115, 400);
  S(157); rightBinColour = PixelColour(515, 400);
  S(158); FilledBox({30, 350, 80, 420, 15, 0});
  S(159); FilledBox({550, 350, 600, 420, 15, 0});
  S(160); if (leftBinColour == 3) {
    S(161); Text(30, 350, text::kRight, 3, 3, 3);
  } else {
    S(162); if (leftBinColour == 5) {  // ELSEIF
      S(163); Text(30, 350, text::kWrong, 3, 3, 5);
    }
  }
  S(164);  // END IF
  S(165); if (rightBinColour == 3) {
    S(166); Text(550, 350, text::kWrong, 3, 3, 5);
  } else {
    S(167); if (rightBinColour == 5) {  // ELSEIF
      S(168); Text(550, 350, text::kRight, 3, 3, 3);
    }
  }
  S(169);  // END IF
  S(171); restartDepth = RandomUpTo(1000);
  S(172); pieceY[piece] = restartDepth * -1;
  S(173); pieceX[piece] = 300;
  S(174); pieceColour[piece] = RandomUpTo(2);
  S(175); OneLineIf(175, pieceColour[piece] == 1, [] { pieceColour[piece] = 3; }, [] { pieceColour[piece] = 5; });
  S(176); rt::ReturnFromSubroutine();
}

}  // namespace bomp::game
