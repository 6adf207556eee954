// The game script: statements 1 to 176 and the program around them.
#pragma once

namespace bomp::game {

// The whole program as start-up runs it: prepares the score file, resets the
// game's state, registers the program name and runs from statement 1. Never
// comes back by itself; the run ends through the frame.
void RunScript();

// The same without the score file's preparation (tests that want the file
// absent or broken use it).
void RunStatements();

// Creates "score" in the working directory holding the empty table 0,0,0
// when it is missing; an existing file is left as it is. Whole or nothing:
// the file appears complete or not at all. False when it was missing and
// could not be made.
bool PrepareScoreFile();

// The stretches of the script, in the order they run.
void Start();         // 1-8: arrays and the random seed
void TitleScreen();   // 10-21
void PlaySetUp();     // 23-49
void PlayLoop();      // 52-108, left by the jump at 60
void ArrivalCheck();  // 155-176, the subroutine called at 105
void Results();       // 109-150, up to the jump back to 10

}  // namespace bomp::game
