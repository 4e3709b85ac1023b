/*
 * Passes each move on to Project, which holds the lists and does the work. The forms that take
 * `indices` choose a path first: a choice that is just the list's own selected name takes the
 * selected-name route, any other goes through MoveNames as one step.
 */
#include "commands/list_moves.h"

#include "platform/error.h"
#include "platform/message_patterns.h"
#include "platform/names.h"

namespace zq {

namespace {

// The list's own selected name and nothing else: the move of one name.
bool OnlySelected(const NameList& source, const std::vector<int>& indices) {
  // With {4} and Selected() at 4 this is true; {4} with Selected() at 2, or {4, 5}, is false and
  // goes to MoveNames.
  return indices.size() == 1 && indices[0] == source.Selected();
}

}  // namespace

bool DropOnCategoryCommand(Project& project, NameList& source, NameList& target) {
  return project.MoveToCategory(source, target);
}

bool DropOnCategoryCommand(Project& project, NameList& source, const std::vector<int>& indices, NameList& target) {
  if (indices.empty()) return false;
  if (OnlySelected(source, indices)) return project.MoveToCategory(source, target);
  // Dropped on itself the names stay as they are.
  return &source == &target || project.MoveNames(source, indices, target) > 0;
}

void DropOnTrashCommand(Project& project, NameList& source) {
  project.MoveToTrash(source);
  project.UpdateTrashIndicator();
}

void DropOnTrashCommand(Project& project, NameList& source, const std::vector<int>& indices) {
  if (indices.empty()) throw Error(Message(msg::kListIndexOutOfBounds, -1));
  if (OnlySelected(source, indices)) return DropOnTrashCommand(project, source);
  project.MoveNames(source, indices, project.TrashList);
}

int MoveAllShownCommand(Project& project, const std::string& mask, NameList& target) {
  return project.MoveShown(mask, target);
}

int MoveAllShownCommand(Project& project, NameList& source, const std::string& mask, NameList& target) {
  return project.MoveShown(source, mask, target);
}

int MoveFolderCommand(Project& project, const std::string& name, NameList& target) {
  // Only the folder part of `name` is passed on, so a file and its folder ask for the same move.
  return project.MoveFolder(DirPart(name), target);
}

int MoveAllCommand(Project& project, NameList& source, NameList& target) { return project.MoveAll(source, target); }

bool MoveByKeyCommand(Project& project, NameList& source, NameList& target) {
  return project.MoveSelected(source, target);
}

bool MoveByKeyCommand(Project& project, NameList& source, const std::vector<int>& indices, NameList& target) {
  if (indices.empty()) return false;
  // A move to the unused list goes through MoveNames even for one name.
  if (OnlySelected(source, indices) && &target != &project.Unused) return project.MoveSelected(source, target);
  if (&source == &target) return true;
  if (project.MoveNames(source, indices, target) == 0) return false;
  // Needs ascending indices, so that front() is the lowest place freed. Moving {1, 3} out of 6
  // names selects 1; moving {4, 5} leaves 4 names, and min(4, 3) selects the new last one. An
  // emptied list is passed over, as Count() - 1 would be -1.
  if (!source.Empty()) source.Select(std::min(indices.front(), source.Count() - 1));
  return true;
}

int RestoreNamesCommand(Project& project, const std::vector<int>& indices) {
  return project.MoveNames(project.TrashList, indices, project.Unused);
}

NameList* UndoCommand(Project& project) { return project.Undo(); }

}  // namespace zq
