/*
 * Passes the moves of many names, the move by key and Undo straight on to Project, whose results
 * go back to the caller unchanged.
 */
#include "commands/list_menus.h"

#include "platform/names.h"

namespace zq {

int MoveAllShownCommand(Project& project, const std::string& mask, NameList& target) {
  return project.MoveShown(mask, target);
}

int MoveFolderCommand(Project& project, const std::string& name, NameList& target) {
  // Any name in a folder stands for the whole folder.
  return project.MoveFolder(DirPart(name), target);
}

int MoveAllCommand(Project& project, NameList& source, NameList& target) { return project.MoveAll(source, target); }

bool MoveByKeyCommand(Project& project, NameList& source, NameList& target) {
  return project.MoveSelected(source, target);
}

NameList* UndoCommand(Project& project) { return project.Undo(); }

}  // namespace zq
