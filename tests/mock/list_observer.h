#pragma once
// A ListObserver that records what a list announces, for tests of the lists
// and the moves between them.
#include <string>
#include <utility>
#include <vector>

#include "core/name_list.h"

namespace zq::test {

class RecordingListObserver : public ListObserver {
 public:
  // With a list, every event is logged with the list's count at that moment,
  // so that a "before" event that comes after the change shows up.
  RecordingListObserver() = default;
  explicit RecordingListObserver(const NameList& list) : list_(&list) {}

  void BeginReset() override {
    ++resets;
    Log("BeginReset");
  }
  void EndReset() override { Log("EndReset"); }
  void BeginInsert(int index) override {
    ++single;
    Log("BeginInsert " + std::to_string(index));
  }
  void EndInsert() override { Log("EndInsert"); }
  void BeginRemove(int index) override {
    ++single;
    Log("BeginRemove " + std::to_string(index));
  }
  void EndRemove() override { Log("EndRemove"); }
  void SelectionChanged(int index) override {
    selections.push_back(index);
    Log("Selection " + std::to_string(index));
  }

  // The events logged since the last Take().
  std::vector<std::string> Take() { return std::exchange(events, {}); }

  std::vector<std::string> events;
  int resets = 0;  // BeginReset
  int single = 0;  // BeginInsert and BeginRemove
  std::vector<int> selections;

 private:
  void Log(const std::string& what) {
    if (list_) events.push_back(what + " @" + std::to_string(list_->Count()));
  }
  const NameList* list_ = nullptr;
};

}  // namespace zq::test
