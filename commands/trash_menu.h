#pragma once
// The trash picture's menu: Restore and View.
#include "core/dialogs.h"
#include "core/project.h"

namespace zq {

// Every name in the trash back into the unused list.
void RestoreCommand(Project& project);
// Shows the trash's names (its Restore: RestoreNamesCommand, commands/list_moves.h).
void ViewCommand(Project& project, TrashView& view);

}  // namespace zq
