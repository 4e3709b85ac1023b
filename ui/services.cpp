/*
 * Holds the single Services table, made on the first call; its pointers start null.
 */
#include "ui/services.h"

namespace zq::ui {

Services& services() {
  static Services s;
  return s;
}

}  // namespace zq::ui
