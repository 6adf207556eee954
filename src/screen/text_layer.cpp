#include "screen/text_layer.h"

namespace bomp::screen {

void DrawTextLayer(const WindowData&, Image&, int, int) {}

}  // namespace bomp::screen
