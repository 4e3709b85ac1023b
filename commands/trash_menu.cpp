/*
 * Each command is a single forwarding call and keeps no state.
 */
#include "commands/trash_menu.h"

namespace zq {

void RestoreCommand(Project& project) { project.RestoreTrash(); }

void ViewCommand(Project& project, TrashView& view) { view.Show(project); }

}  // namespace zq
