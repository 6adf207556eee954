#include "frame/run.h"

namespace bomp::frame {

void EndRun() { throw RunEnded{}; }

}  // namespace bomp::frame
