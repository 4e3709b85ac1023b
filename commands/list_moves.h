#pragma once
// Every move of names between the lists: drags dropped on a list or on the
// trash, the keys, the lists' context menus (every shown or listed name moved
// at once), the trash view's Restore, and Undo.
#include <string>
#include <vector>

#include "core/project.h"

namespace zq {

// A name dragged from `source` and dropped on the category list `target`:
// the selected name moves there; false (and no change) when none is selected.
bool DropOnCategoryCommand(Project& project, NameList& source, NameList& target);
// The names of `source` at `indices` (what its list box has selected,
// ascending) dragged onto the category list `target`: the list's selected
// name alone moves as above; any other choice moves in one step that Undo
// takes back whole. False (and no change) when there is none.
bool DropOnCategoryCommand(Project& project, NameList& source, const std::vector<int>& indices, NameList& target);
// A name dragged from `source` and dropped on the trash picture: the selected
// name goes to the end of the trash, and the picture and its count follow.
// Throws "List index out of bounds (-1)" when nothing is selected.
void DropOnTrashCommand(Project& project, NameList& source);
// The same for the names at `indices`, in one step; the same failure when
// there is none.
void DropOnTrashCommand(Project& project, NameList& source, const std::vector<int>& indices);
// "Move All Shown to": the names of the unused list that the name box's mask
// matches. Returns how many moved.
int MoveAllShownCommand(Project& project, const std::string& mask, NameList& target);
// The same on a category list's menu: that list's names the mask matches.
int MoveAllShownCommand(Project& project, NameList& source, const std::string& mask, NameList& target);
// "Move Folder to": the names of the unused list in the folder of `name`
// (a name of that list, or a folder ending in "/") and below it; nothing for
// a name outside any folder.
int MoveFolderCommand(Project& project, const std::string& name, NameList& target);
// "Move All to": every name of a category list.
int MoveAllCommand(Project& project, NameList& source, NameList& target);
// Ctrl+1 to Ctrl+4 and Delete: the selected name, as a drop on the target;
// false when nothing is selected.
bool MoveByKeyCommand(Project& project, NameList& source, NameList& target);
// The same for the names at `indices` (ascending); "Move to Unused" too,
// with the unused list as `target`. The list's selected name alone moves as
// above; several move in one step, and the source then selects the name
// that took the place of the first of them. False when there is none.
bool MoveByKeyCommand(Project& project, NameList& source, const std::vector<int>& indices, NameList& target);
// The trash view's Restore: the trash's names at `indices` back into the
// unused list, in one step. Returns how many.
int RestoreNamesCommand(Project& project, const std::vector<int>& indices);
// "Undo" and Ctrl+Z: the list that got names back, or null.
NameList* UndoCommand(Project& project);

}  // namespace zq
