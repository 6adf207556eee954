#include "frame/error_record.h"

namespace bomp::frame {

void RecordApiError(std::uint32_t) {}

}  // namespace bomp::frame
