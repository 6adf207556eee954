// The game's variables and arrays. All are global and live for the whole run;
// every number starts at 0 and every text empty.
#pragma once

#include "data/strings.h"
#include "data/arrays.h"
#include "data/value.h"
#include "game/runtime_calls.h"

namespace bomp::game {

inline data::StringVariable timeText;    // time of day at start, hh:mm:ss
inline Single randomSeed;         // minutes of the hour at start
inline Single pieceCount;         // number of pieces: 8
inline Single redPoints;          // red points of this play
inline Single bluePoints;         // blue points of this play
inline Single total;              // red plus blue at the end of a play
inline Single steering;           // steering switch: 1 left, 2 right
inline Single ticksLeft;          // countdown of ticks
inline Single piece;              // the piece being set up or moved
inline data::StringVariable keyPressed;  // key read without waiting, or empty
inline Single leftGateColour, rightGateColour;  // the gate pixels
inline Single leftBinColour, rightBinColour;    // the bin pixels on arrival
inline Single restartDepth;       // depth above the screen of a renewed piece
inline Single best1, best2, best3;  // the three best totals
inline Single writePass;          // line counter of the score file
inline Single rayX;               // far x of a ray of the results fan
inline data::StringVariable anyKey;      // key that ended a wait; never examined

// Entry i of the five arrays together is piece i.
inline data::SingleArray pieceX;       // x of the top-left corner
inline data::SingleArray pieceY;       // y of the top-left corner
inline data::SingleArray pieceStepY;   // pixels down per tick
inline data::SingleArray pieceStepX;   // pixels sideways per tick
inline data::SingleArray pieceColour;  // 3 blue, 5 red

// Back to the state of a fresh process: numbers 0, texts empty, arrays not
// yet created.
void ResetGameState();

}  // namespace bomp::game
