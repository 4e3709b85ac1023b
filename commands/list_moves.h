#pragma once
// Every move of names between the lists: drags dropped on a list or on the
// trash, the keys, the lists' context menus (every shown or listed name moved
// at once), and Undo.
#include <string>

#include "core/project.h"

namespace zq {

// A name dragged from `source` and dropped on the category list `target`:
// the selected name moves there; false (and no change) when none is selected.
bool DropOnCategoryCommand(Project& project, NameList& source, NameList& target);
// A name dragged from `source` and dropped on the trash picture: the selected
// name goes to the end of the trash, and the picture and its count follow.
// Throws "List index out of bounds (-1)" when nothing is selected.
void DropOnTrashCommand(Project& project, NameList& source);
// "Move All Shown to": the names of the unused list that the name box's mask
// matches. Returns how many moved.
int MoveAllShownCommand(Project& project, const std::string& mask, NameList& target);
// "Move Folder to": the names of the unused list in the folder of `name`
// (a name of that list) and below it; nothing for a name outside any folder.
int MoveFolderCommand(Project& project, const std::string& name, NameList& target);
// "Move All to": every name of a category list.
int MoveAllCommand(Project& project, NameList& source, NameList& target);
// Ctrl+1 to Ctrl+4 and Delete: the selected name, as a drop on the target;
// false when nothing is selected.
bool MoveByKeyCommand(Project& project, NameList& source, NameList& target);
// "Undo" and Ctrl+Z: the list that got names back, or null.
NameList* UndoCommand(Project& project);

}  // namespace zq
