#pragma once

#include <string>

#include "job/status_line.h"
#include "job/status_texts.h"

namespace binquelm::cli {

// Each status text on its own line of standard error, as the window would show it: a text
// shown again while it still stands (the same per cent after every dump line) is left out.
class VerboseStatusLine final : public StatusLine {
  public:
    VerboseStatusLine();
    ~VerboseStatusLine() override;

    void Report(const Progress& progress) override;

  private:
    StatusTexts texts_;
    std::string last_;
    bool shown_ = false;
};

}  // namespace binquelm::cli
