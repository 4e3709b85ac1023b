/*
 * Turns drags, keys and menu choices into calls on Project, which does the moving; no state is
 * kept here.
 */
#include "commands/list_moves.h"

#include "platform/names.h"

namespace zq {

bool DropOnCategoryCommand(Project& project, NameList& source, NameList& target) {
  return project.MoveToCategory(source, target);
}

void DropOnTrashCommand(Project& project, NameList& source) {
  project.MoveToTrash(source);
  // Comes after the move so that the indicator shows the new trash. When nothing is selected the
  // move throws, and this line is not reached.
  project.UpdateTrashIndicator();
}

int MoveAllShownCommand(Project& project, const std::string& mask, NameList& target) {
  return project.MoveShown(mask, target);
}

int MoveFolderCommand(Project& project, const std::string& name, NameList& target) {
  return project.MoveFolder(DirPart(name), target);
}

int MoveAllCommand(Project& project, NameList& source, NameList& target) { return project.MoveAll(source, target); }

bool MoveByKeyCommand(Project& project, NameList& source, NameList& target) {
  return project.MoveSelected(source, target);
}

NameList* UndoCommand(Project& project) { return project.Undo(); }

}  // namespace zq
