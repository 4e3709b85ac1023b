#pragma once
// Stand-ins for the window services: what the program would have shown or
// asked, kept for the test to look at.
#include <string>
#include <utility>
#include <vector>

#include "mock/dialogs.h"
#include "ui/services.h"

namespace zq::mock {

// The window services as a test found them, put back when it ends, so that
// no stand-in outlives the test that installed it.
class KeptServices {
 public:
  KeptServices() : saved_(ui::services()) {}
  ~KeptServices() { ui::services() = saved_; }
  KeptServices(const KeptServices&) = delete;
  KeptServices& operator=(const KeptServices&) = delete;

 private:
  ui::Services saved_;
};

class ErrorBox : public ui::ErrorBox {
 public:
  std::vector<std::string> shown;
  void Show(const std::string& text) override { shown.push_back(text); }
};

class HelpSystem : public ui::HelpSystem {
 public:
  struct Call {
    QWidget* owner;
    std::string file;
    unsigned command;
    std::string data;
  };
  std::vector<Call> requests;
  void Request(QWidget* owner, const std::string& file, unsigned command, const std::string& data) override {
    requests.push_back({owner, file, command, data});
  }
  // Each request as (command, data).
  std::vector<std::pair<unsigned, std::string>> Commands() const {
    std::vector<std::pair<unsigned, std::string>> out;
    for (const auto& r : requests) out.emplace_back(r.command, r.data);
    return out;
  }
};

class UrlOpener : public ui::UrlOpener {
 public:
  std::vector<std::string> opened;
  void Open(const std::string& url) override { opened.push_back(url); }
};

}  // namespace zq::mock
