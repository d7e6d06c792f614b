#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "debug/PlayTrace.h"
#include "debug/TraceReplay.h"
#include "platform/core/Files.h"
#include "support/EngineFixture.h"
#include "support/TextLines.h"

namespace velmora::testing {

// A trace written to a temporary file for as long as the test keeps it open.
class TraceFile {
  public:
    TraceFile() {
        std::string error;
        trace_ = PlayTrace::Open(path(), error);
        EXPECT_NE(trace_, nullptr) << error;
    }

    PlayTrace& get() { return *trace_; }
    std::string path() const { return folder_.File("trace.jsonl"); }
    std::string Text() const { return Files::ReadText(path()).value_or(""); }
    // Ends the trace and reads back what it wrote.
    std::vector<nlohmann::ordered_json> Close() {
        trace_.reset();
        return ReadJsonLines<nlohmann::ordered_json>(path());
    }

  private:
    TempFolder folder_;
    std::unique_ptr<PlayTrace> trace_;
};

}  // namespace velmora::testing
