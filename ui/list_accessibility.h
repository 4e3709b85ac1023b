#pragma once
// What a screen reader hears of a DragListView: a list whose entries are the
// names, each with its text and whether it is selected or current.

namespace zq::ui {

// Registers the accessible interfaces of DragListView once per process;
// later calls do nothing.
void InstallListAccessibility();

}  // namespace zq::ui
