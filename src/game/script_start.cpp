// Statements 1 to 21: start, title screen, and the program's outer cycle.
#include "game/script.h"
#include "game/state.h"
#include "game/statement.h"
#include "game/texts.h"

namespace bomp::game {

void RunScript() {
  PrepareScoreFile();
  RunStatements();
}

// Start stays outside the loop, so the arrays are created and the generator seeded once per run.
// The best totals pass from one round to the next through the score file, which Results reads
// again each time.
void RunStatements() {
  ResetGameState();
  rt::RegisterProgramName(text::kProgramName);
  Start();
  for (;;) {  // 150 jumps back to 10
    TitleScreen();
    PlaySetUp();
    PlayLoop();
    Results();
  }
  S(152); rt::EndProgram(0);  // END: never reached
}

void Start() {
  S(1); rt::DimArray(pieceX, 10);
  S(2); rt::DimArray(pieceY, 10);
  S(3); rt::DimArray(pieceStepY, 10);
  S(4); rt::DimArray(pieceStepX, 10);
  S(5); rt::DimArray(pieceColour, 10);
  S(6); rt::TimeString(); rt::AssignString(timeText);
  // Takes two characters from the fourth on, the minutes: "14:37:05" gives 37. There are thus at
  // most 60 different seeds.
  S(7); rt::PlaceStringVariable(timeText); rt::MidString(4, 2); randomSeed = rt::ValOfString();
  S(8); rt::Randomize(rt::SingleToIndex(randomSeed));
}

void TitleScreen() {
  S(10);
  S(12); rt::ClearScreen(0, 0);
  // Each title is drawn twice, three pixels apart and in two colours; the second copy must come
  // last to lie on top.
  S(13); Text(10, 10, text::kTitle, 7, 7, 6);
  S(14); Text(13, 13, text::kTitle, 7, 7, 7);
  S(15); Text(150, 120, text::kBomp, 10, 7, 8);
  S(16); Text(153, 123, text::kBomp, 10, 7, 9);
  S(17); FilledBox({-10, 300, 650, 330, 7, 14});
  S(18); FilledBox({80, 280, 550, 350, 15, 0});
  S(19); Text(100, 300, text::kSpaceToStart, 3, 2, 11);
  S(20); Text(75, 380, text::kAllBySpace, 3, 2, 13);
  S(21); rt::InputChars(0, 1); rt::AssignString(anyKey);
}

}  // namespace bomp::game
