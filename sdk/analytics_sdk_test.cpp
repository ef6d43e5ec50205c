#include "sdk/analytics_sdk.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/persistent_data.h"
#include "engine/platform/scratch_folder.h"

namespace sdk {
namespace {

std::vector<std::string> Lines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

TEST(AnalyticsSdk, DesignEventsAreLinesOfTheDataFolderInUse) {
  engine::ScratchFolder first, second;
  engine::SetPersistentDataPath(first.Path().string());
  const int before = AnalyticsSdk::DesignEventCount();
  AnalyticsSdk::NewDesignEvent("IS_Called");
  AnalyticsSdk::NewDesignEvent("REWARD_DoubleIncome_Watched");
  AnalyticsSdk::Instance().Lines().Flush();
  EXPECT_EQ(Lines(first / "sdk/analytics.jsonl"),
            (std::vector<std::string>{R"({"event":"design","n":1,"name":"IS_Called"})",
                                      R"({"event":"design","n":2,"name":"REWARD_DoubleIncome_Watched"})"}));
  engine::SetPersistentDataPath(second.Path().string());
  AnalyticsSdk::NewDesignEvent("IS_Watched");
  AnalyticsSdk::Instance().Lines().Flush();
  EXPECT_EQ(Lines(second / "sdk/analytics.jsonl"),
            (std::vector<std::string>{R"({"event":"design","n":1,"name":"IS_Watched"})"}));
  EXPECT_EQ(AnalyticsSdk::DesignEventCount(), before + 3);
  engine::SetPersistentDataPath(".");
}

}  // namespace
}  // namespace sdk
