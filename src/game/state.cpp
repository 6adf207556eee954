/*
 * Returns the globals of state.h to their starting state by assigning newly built objects over
 * them, one loop per type. A variable added to the header needs an entry here too, or its old
 * value survives the reset.
 */
#include "game/state.h"

namespace bomp::game {

void ResetGameState() {
  for (data::StringVariable* text : {&timeText, &keyPressed, &anyKey}) *text = data::StringVariable();
  for (Single* number : {&randomSeed, &pieceCount, &redPoints, &bluePoints, &total, &steering,
                         &ticksLeft, &piece, &leftGateColour, &rightGateColour, &leftBinColour,
                         &rightBinColour, &restartDepth, &best1, &best2, &best3, &writePass,
                         &rayX}) {
    *number = Single();
  }
  for (data::SingleArray* array : {&pieceX, &pieceY, &pieceStepY, &pieceStepX, &pieceColour}) {
    *array = data::SingleArray();
  }
}

}  // namespace bomp::game
