/*
 * Holds one shared table whose entries stay null until assigned.
 */
#include "frame/links.h"

namespace bomp::frame {

Links& LinkTable() {
  static Links links;
  return links;
}

}  // namespace bomp::frame
